/*
 * Reads a sprite from JSON as an image file or a built-in shape, gives its name back in the same
 * notation, and describes the image component's data fields.
 */
#include "platform/ui/Image.h"

#include "platform/data/DataFile.h"

namespace platform {

TF_REGISTER_COMPONENT(Image);

namespace {
constexpr std::string_view kShapePrefix = "shape:";
}

const std::string& Sprite::Path() const {
  // The function returns a reference, so the case without a file needs a string that outlives the
  // call.
  static const std::string none;
  return file ? file->path : none;
}

std::string Sprite::Name() const {
  if (!set) return "none";
  if (IsFile()) return file->name;
  for (const auto& [value, text] : EnumNames<Shape>::values)
    if (value == shape) return std::string(kShapePrefix) + text;
  return "none";
}

void FieldCodec<Sprite>::Read(const nlohmann::json& j, Sprite& out, LoadContext& ctx) {
  // Reset first, so that null yields an unset sprite and nothing of an earlier value remains.
  out = Sprite{};
  if (j.is_null()) return;
  detail::ExpectKind(j, j.is_string(), "an image file or \"shape:<name>\"", ctx);
  const auto& text = j.get_ref<const std::string&>();
  if (text.starts_with(kShapePrefix)) {
    // For "shape:star" the shape codec is handed "star" as a JSON string of its own.
    FieldCodec<Shape>::Read(nlohmann::json(text.substr(kShapePrefix.size())), out.shape, ctx);
  } else {
    out.file = std::make_shared<const Sprite::File>(Sprite::File{text, ResolveDataFile(text, ctx)});
  }
  out.set = true;
}

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite_).Explain("the image file drawn; without one, shape is drawn");
  t.Field("shape", &Image::shape_)
      .Explain("the built-in shape drawn when sprite is not an image file");
  t.Field("color", &Image::color_).Explain("the tint the picture is drawn with");
}

}  // namespace platform
