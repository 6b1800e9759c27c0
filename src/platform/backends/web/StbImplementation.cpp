// The image and font code the back ends use, compiled in: the web build has no system library
// of it to link. The page writes no PNG (WebDisplay::SaveScreenshot).
#define STB_IMAGE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_truetype.h>
