/*
 * Turns a file name found in data into a full path, checking the name's text before touching the
 * disk; the steps rely on ctx.Fail not returning.
 */
#include "platform/data/DataFile.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "platform/base/Files.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/LoadContext.h"

namespace platform {

std::string ResolveDataFile(const std::string& relative, LoadContext& ctx) {
  const std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute() || rel.has_root_name())
    ctx.Fail("\"" + relative + "\" is not a file name inside the data directory");
  // Compares whole path components: "a/../b.png" is refused though it would stay inside, while
  // "a..b.png" passes.
  for (const auto& part : rel)
    if (part == "..") ctx.Fail("\"" + relative + "\" leaves the data directory (\"..\")");
  std::string full = Files::Join(ctx.Catalog().Directory(), relative);
  // Noted before the stat, so the name is recorded even when its file proves missing or too large.
  ctx.Catalog().NoteNamedFile(relative);
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file passes; a directory does not.
  if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    ctx.Fail("no file \"" + relative + "\" in the data directory " + ctx.Catalog().Directory());
  // Held to the cap of every data file, which the game reads whole when it plays.
  if (static_cast<std::uintmax_t>(info.st_size) > Files::kMaxReadBytes)
    ctx.Fail("\"" + relative + "\" is larger than the " +
             std::to_string(Files::kMaxReadBytes >> 20) + " MB a file may be");
  return full;
}

}  // namespace platform
