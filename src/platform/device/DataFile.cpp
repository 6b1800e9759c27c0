/*
 * Turns a file name found in data into a full path, checking the text of the name before it looks
 * on the disk.
 */
#include "platform/device/DataFile.h"

#include <filesystem>

#include "platform/base/Files.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/LoadContext.h"

namespace platform {

std::string ResolveDataFile(const std::string& relative, LoadContext& ctx) {
  const std::filesystem::path rel(relative);
  // On Windows "C:a.png" has a root name without being absolute, hence both tests.
  if (relative.empty() || rel.is_absolute() || rel.has_root_name())
    ctx.Fail("\"" + relative + "\" is not a file name inside the data directory");
  // Whole path parts are compared: "a/../b.png" is refused, "a..b.png" is not.
  for (const auto& part : rel)
    if (part == "..") ctx.Fail("\"" + relative + "\" leaves the data directory (\"..\")");
  std::string full = Files::Join(ctx.Catalog().Directory(), relative);
  if (!Files::FileExists(full))
    ctx.Fail("no file \"" + relative + "\" in the data directory " + ctx.Catalog().Directory());
  return full;
}

}  // namespace platform
