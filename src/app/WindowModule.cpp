#include "app/WindowModule.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "app/ModuleDisplay.h"
#include "app/ModuleSound.h"
#include "platform/device/ClipAudio.h"

namespace app {

namespace {

std::filesystem::path BinaryDirectory() {
  std::error_code error;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    throw std::runtime_error("cannot find the running binary (/proc/self/exe): " + error.message());
  return binary.parent_path();
}

// The loader's reason for the last failure, or `fallback` when it gives none.
std::string LoaderError(const char* fallback) {
  const char* reason = dlerror();
  return reason ? reason : fallback;
}

// The loader maps a module straight from the file: one cut short faults on the first page past
// its end (SIGBUS), and a pipe of that name blocks it. So the file must be a regular one whose
// header, segments and section table all lie within it. Nothing when it is, else the reason.
// A file that cannot be opened is left for the loader to name the reason.
std::optional<std::string> WholeModuleFault(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::string("cannot be looked at");
  if (S_ISDIR(info.st_mode)) return std::string("it is a directory");
  if (S_ISFIFO(info.st_mode)) return std::string("it is a pipe");
  if (!S_ISREG(info.st_mode)) return std::string("it is not a regular file");
  const auto size = static_cast<std::uint64_t>(info.st_size);
  const auto within = [size](std::uint64_t offset, std::uint64_t count, std::uint64_t each) {
    return offset <= size && each != 0 && count <= (size - offset) / each;
  };
  const auto readAt = [fd](void* into, std::size_t bytes, std::uint64_t offset) {
    return ::pread(fd, into, bytes, static_cast<off_t>(offset)) == static_cast<ssize_t>(bytes);
  };
  Elf64_Ehdr header{};
  if (!readAt(&header, sizeof header, 0) ||
      std::string_view(reinterpret_cast<const char*>(header.e_ident), SELFMAG) != ELFMAG ||
      header.e_ident[EI_CLASS] != ELFCLASS64)
    return std::string("not a shared object of this machine (invalid ELF header)");
  const std::string cut = "it is cut short (" + std::to_string(size) + " bytes)";
  if (header.e_phnum != 0 && (header.e_phentsize != sizeof(Elf64_Phdr) ||
                              !within(header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr))))
    return cut;
  if (header.e_shnum != 0 && !within(header.e_shoff, header.e_shnum, header.e_shentsize))
    return cut;
  for (std::uint16_t i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    if (!readAt(&segment, sizeof segment, header.e_phoff + std::uint64_t{i} * sizeof segment))
      return cut;
    if (segment.p_type == PT_LOAD && !within(segment.p_offset, segment.p_filesz, 1)) return cut;
  }
  return std::nullopt;
}

}  // namespace

WindowModule::WindowModule(std::string fileName, std::filesystem::path directory)
    : fileName_(std::move(fileName)), directory_(std::move(directory)) {}

const tf_window_backends& WindowModule::Backends() {
  if (backends_) return *backends_;
  const std::string file =
      ((directory_.empty() ? BinaryDirectory() : directory_) / fileName_).string();
  if (const std::optional<std::string> fault = WholeModuleFault(file))
    throw std::runtime_error("cannot load the window module " + file + ": " + file + ": " + *fault);
  // Bound at once, so that a missing library is this error and not a crash in the first frame.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    throw std::runtime_error("cannot load the window module " + file + ": " +
                             LoaderError("no reason given"));
  dlerror();
  void* entry = dlsym(handle, TF_WINDOW_BACKENDS_ENTRY);
  if (!entry) {
    const std::string reason = LoaderError("the entry is null");
    dlclose(handle);
    throw std::runtime_error("the window module " + file + " has no " + TF_WINDOW_BACKENDS_ENTRY +
                             ": " + reason);
  }
  const tf_window_backends* backends = reinterpret_cast<decltype(&tf_window_module)>(entry)();
  if (!backends) {
    dlclose(handle);
    throw std::runtime_error("the window module " + file + " gave no back ends");
  }
  // Nothing else of the table is read before its version is known to be this build's.
  if (backends->version != TF_WINDOW_BACKENDS_VERSION) {
    const std::uint32_t version = backends->version;
    dlclose(handle);
    throw std::runtime_error("the window module " + file + ": its table is of version " +
                             std::to_string(version) + ", not " +
                             std::to_string(TF_WINDOW_BACKENDS_VERSION) + ": rebuild it");
  }
  backends_ = backends;
  return *backends_;
}

std::unique_ptr<platform::Display> WindowModule::OpenWindow(
    const platform::DisplayOptions& options) {
  const tf_window_backends& backends = Backends();
  if (!backends.has_display_server()) return nullptr;
  auto log = std::make_unique<ModuleLog>(ModuleLog{options.log});
  const tf_window_options plain{options.width, options.height, options.title.c_str(),
                                options.dataDir.c_str(), options.vsync ? 1 : 0};
  char why[512] = "";
  tf_window* window = backends.open_window(&plain, log->ForModule(), tf_error{why, sizeof why});
  if (!window) throw std::runtime_error(why);
  return std::make_unique<ModuleDisplay>(backends, window, std::move(log));
}

std::unique_ptr<platform::AudioOutput> WindowModule::OpenAudio(const platform::BackendLog& log) {
  const tf_window_backends& backends = Backends();
  auto moduleLog = std::make_unique<ModuleLog>(ModuleLog{log});
  tf_audio* audio = backends.open_audio(moduleLog->ForModule());
  if (!audio) return nullptr;
  return std::make_unique<platform::ClipAudio>(
      std::make_unique<ModuleSound>(backends, audio, std::move(moduleLog)));
}

}  // namespace app
