#pragma once

#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Component.h"

namespace platform {

// The built-in shapes an image can draw without an image file.
enum class Shape { Rect, Circle, Star };

template <>
struct EnumNames<Shape> {
  static constexpr std::pair<Shape, const char*> values[] = {
      {Shape::Rect, "rect"}, {Shape::Circle, "circle"}, {Shape::Star, "star"}};
};

// What an image shows: an image file under data/ or a built-in shape. Data writes it as the
// file's name ("sprites/star.png") or "shape:<name>" ("shape:star"); unset, the image draws its
// own shape.
struct Sprite {
  // An image file: its name relative to the data directory and its full path, for the renderer.
  struct File {
    std::string name;
    std::string path;
  };
  // None for a shape. Shared, so that a copy (an image shown another sprite) takes nothing from
  // the heap.
  std::shared_ptr<const File> file;
  Shape shape = Shape::Rect;
  bool set = false;

  bool IsFile() const { return file != nullptr; }
  // The file's full path; empty for a shape.
  const std::string& Path() const;
  // "sprites/star.png", "shape:star", or "none".
  std::string Name() const;
  friend bool operator==(const Sprite& a, const Sprite& b) {
    return a.set == b.set && a.shape == b.shape && a.IsFile() == b.IsFile() &&
           (!a.IsFile() || a.file->name == b.file->name);
  }
};

template <>
struct FieldCodec<Sprite> {
  static void Read(const nlohmann::json& j, Sprite& out, LoadContext& ctx);
  static nlohmann::json Schema() { return schema::Ref("sprite"); }
};

// A UI picture: a sprite tinted by a colour, filling its element's rect.
class Image : public Component {
 public:
  static void Describe(TypeBuilder<Image>& t);

  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(const Sprite& sprite) { sprite_ = sprite; }
  // The shape drawn when the sprite is not an image file.
  Shape DrawnShape() const { return sprite_.set && !sprite_.IsFile() ? sprite_.shape : shape_; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

 private:
  Sprite sprite_;
  Shape shape_ = Shape::Rect;
  Color color_{1, 1, 1, 1};
};

}  // namespace platform
