#pragma once

namespace platform {

// Names of an enum's values as data writes them. Specialise beside the enum:
//   template <> struct EnumNames<AnimType> { static constexpr std::pair<AnimType, const char*>
//   values[] = {{AnimType::NONE, "NONE"}, ...}; };
template <class E>
struct EnumNames;

// Declares a type's settings to the loader (TypeBuilder.h). A header that only names it in a
// Describe declaration includes this, so the JSON library stays out of its includers.
template <class T>
class TypeBuilder;
// Where a type's checks of its settings (TypeBuilder::Check) report a data error.
class LoadContext;

}  // namespace platform
