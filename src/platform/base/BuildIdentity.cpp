/*
 * Walks the loaded ELF objects, reads each one's GNU build note from its mapped note segments and
 * joins the hex texts with '-' in the order the walk meets them. One object without a note ends
 * the walk and empties the whole result. Builds other than Linux get a version that returns an
 * empty string.
 */
#include "platform/base/BuildIdentity.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <link.h>

#include <cstddef>
#include <cstring>
#endif

namespace platform {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

struct Notes {
  std::string identity;
  bool complete = true;
};

// The GNU build note of one loaded object, as hex; empty without one.
std::string BuildNote(const dl_phdr_info& object) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < object.dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = object.dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) continue;
    const std::size_t align = segment.p_align == 8 ? 8 : 4;
    const auto* base = reinterpret_cast<const unsigned char*>(object.dlpi_addr + segment.p_vaddr);
    const std::size_t size = segment.p_memsz;
    auto padded = [align](std::size_t n) { return (n + align - 1) & ~(align - 1); };
    std::size_t at = 0;
    // Padding after the last note can carry `at` past the end, so that is tested first; the
    // unsigned subtraction would wrap otherwise.
    while (at <= size && size - at >= sizeof(ElfW(Nhdr))) {
      ElfW(Nhdr) note;
      std::memcpy(&note, base + at, sizeof note);
      const std::size_t name = at + sizeof note;
      const std::size_t desc = name + padded(note.n_namesz);
      if (desc > size || note.n_descsz > size - desc) break;
      // The name's length of 4 counts the terminating null of "GNU", which memcmp checks too.
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
          std::memcmp(base + name, "GNU", 4) == 0 && note.n_descsz > 0) {
        std::string hex;
        for (std::size_t b = 0; b < note.n_descsz; ++b) {
          // High half first: the byte 0xA7 becomes "a7".
          hex += kHex[base[desc + b] >> 4];
          hex += kHex[base[desc + b] & 15];
        }
        return hex;
      }
      at = desc + padded(note.n_descsz);
    }
  }
  return {};
}

}  // namespace

std::string BuildIdentity() {
  Notes notes;
  dl_iterate_phdr(
      [](dl_phdr_info* object, std::size_t, void* data) {
        Notes& found = *static_cast<Notes*>(data);
        const std::string note = BuildNote(*object);
        if (note.empty()) {
          found.complete = false;
          // A nonzero return stops dl_iterate_phdr; the identity gathered so far is then dropped.
          return 1;
        }
        if (!found.identity.empty()) found.identity += '-';
        found.identity += note;
        return 0;
      },
      &notes);
  return notes.complete ? notes.identity : std::string();
}

#else

std::string BuildIdentity() {
  return {};
}

#endif

}  // namespace platform
