/*
 * Lists the meshes a renderer can choose from and pairs each with its lower-case name.
 */
#pragma once

#include <utility>

#include "platform/data/TypeBuilderFwd.h"

namespace platform {

// The built-in meshes a renderer draws.
enum class Mesh { Cube, Sphere, Cylinder, Torus, Plane, Cone };

template <>
struct EnumNames<Mesh> {
  // Kept by hand: a new enumerator has no name until its pair is added.
  static constexpr std::pair<Mesh, const char*> values[] = {
      {Mesh::Cube, "cube"},   {Mesh::Sphere, "sphere"}, {Mesh::Cylinder, "cylinder"},
      {Mesh::Torus, "torus"}, {Mesh::Plane, "plane"},   {Mesh::Cone, "cone"}};
};

}  // namespace platform
