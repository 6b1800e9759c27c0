/*
 * Turns a data folder into a catalog. Load reads game.json, scenes, templates, assets and
 * resources in that order into one shared set of definitions, makes the asset objects and then
 * fills their fields. A scene may be a variant of another: its overrides are applied during Load
 * or, for data known to be sound, at first use under a lock. Fresh builds another catalog on the
 * same definitions with asset objects of its own, using the field look-ups PlanFreshAssets
 * prepared. Bad data is told as a DataError with file, path and reason.
 */
#include "platform/data/DataCatalog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "platform/base/Files.h"
#include "platform/data/DataErrors.h"
#include "platform/data/JsonText.h"
#include "platform/data/LoadContext.h"
#include "platform/object/TypeInfo.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
// Larger than any screen; the renderer and the screen maths stay in range below it.
constexpr std::uint64_t kMaxWindowSide = 16384;
}  // namespace

Asset* AssetCatalog::Find(std::string_view name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second.get();
}

Asset* AssetCatalog::FindResource(std::string_view name) const {
  auto it = resources_.find(name);
  return it == resources_.end() ? nullptr : it->second.get();
}

// A scene whose file failed to read is still returned, with readable false. While variants are
// pending, the one asked for is resolved under the lock, and a DataError can come out of that.
// Once the count is zero the lock is skipped: the acquire load pairs with the release in
// ResolvePending, so the resolved data is visible to this thread.
const SceneDef* DataCatalog::FindScene(std::string_view name) const {
  auto it = files_->scenes.find(name);
  if (it == files_->scenes.end()) return nullptr;
  if (files_->pending.load(std::memory_order_acquire) > 0) {
    const std::lock_guard lock(files_->resolving);
    ResolvePending(it->second);
  }
  return &it->second;
}

// Tells only that a file gave the name: the scene may be unreadable, and a pending variant is not
// resolved.
bool DataCatalog::HasScene(std::string_view name) const {
  return files_->scenes.find(name) != files_->scenes.end();
}

// Resolves the variants still pending before handing out the map. A DataError ends the walk at
// that scene; those after it stay pending, and the next call goes on with them.
const std::map<std::string, SceneDef, std::less<>>& DataCatalog::SceneDefs() const {
  if (files_->pending.load(std::memory_order_acquire) > 0) {
    const std::lock_guard lock(files_->resolving);
    for (auto& [name, def] : files_->scenes) ResolvePending(def);
  }
  return files_->scenes;
}

// The caller holds the resolving lock; the recursion along the chain runs under it and takes none
// itself. With C varying B and B varying A, B is made whole from A before C's overrides go on top.
void DataCatalog::ResolvePending(SceneDef& def) const {
  if (!def.pending) return;
  // Cleared before the recursion, so a chain that comes back here returns at once instead of
  // recursing without end. It also means one try per scene: after a failure, later look-ups find
  // readable false and do not throw again.
  def.pending = false;
  try {
    const std::string baseName = VariantBase(def.data, def.file);
    const auto base = files_->scenes.find(baseName);
    if (base == files_->scenes.end() || !base->second.readable)
      throw DataError(def.file, "/variantOf", "varies \"" + baseName + "\", which does not load");
    ResolvePending(base->second);
    std::vector<OverrideSite> sites;
    def.data = ApplyOverrides(base->second.data, def.data, def.file, sites);
    def.variantOf = baseName;
    def.overrides = std::move(sites);
  } catch (const DataError&) {
    // Data that changed since it was checked: the scene does not load, as at a load.
    def.readable = false;
    // Counted down on failure too, or the count would stay above zero and later look-ups would go
    // on taking the lock.
    files_->pending.fetch_sub(1, std::memory_order_release);
    throw;
  }
  files_->pending.fetch_sub(1, std::memory_order_release);
}

// Moves an error found in the resolved data to the place in the variant's own file that caused it.
// An error in a whole scene, or one that names another file, is returned unchanged.
DataError SceneDef::Placed(const DataError& e) const {
  if (variantOf.empty() || e.File() != file) return e;
  const OverrideSite* best = nullptr;
  for (const OverrideSite& site : overrides) {
    // The longest site that holds the path wins. For an error at /a/b/c with sites /a and /a/b,
    // the second is taken, and the result is that override's own path followed by /c.
    if (PathWithin(e.Path(), site.at) && (!best || site.at.size() > best->at.size())) best = &site;
  }
  if (best)
    return DataError(file, OverridePath(best->key) + e.Path().substr(best->at.size()), e.Reason());
  // No override covers the path, so the fault shows in what came from the base; the reason names
  // the base, since the path cannot be found in the variant's file.
  return DataError(file, e.Path(),
                   e.Reason() + " (in \"" + variantOf + "\" as this variant changes it)");
}

const TemplateDef* DataCatalog::FindTemplate(std::string_view name) const {
  auto it = files_->templates.find(name);
  return it == files_->templates.end() ? nullptr : &it->second;
}

// Failures to read, to pass the text checks and to parse all leave here as a DataError under
// shownName. The NUL and nesting checks work on the raw text, before any value is built from it.
nlohmann::json DataCatalog::ReadJsonFile(const std::string& path, const std::string& shownName) {
  std::string text;
  try {
    text = Files::ReadRegularFile(path);
  } catch (const std::runtime_error& e) {
    throw DataError(shownName, "", std::string("cannot be read: ") + e.what());
  }
  // The parser takes a NUL for the end of the text and would pass over whatever follows it.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
    throw DataError(shownName, "",
                    "a NUL byte at offset " + std::to_string(nul) + " (" +
                        LineAndColumn(text, nul) + "): a data file is text");
  if (const std::size_t deep = FindTooDeepNesting(text); deep != std::string::npos)
    throw DataError(shownName, "",
                    "nests arrays and objects more than " + std::to_string(kMaxJsonNesting) +
                        " deep at " + LineAndColumn(text, deep));
  // A parse_error is also a nlohmann exception, so its handler has to stand before the general
  // one.
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column a person can find.
    std::string what = e.what();
    const auto colon = what.rfind(": ");
    if (colon != std::string::npos) what = what.substr(colon + 2);
    // The parser counts bytes from 1 and LineAndColumn takes an offset from 0: byte 1 becomes
    // offset 0. A byte of 0 is kept as it is, since subtracting would wrap round to a huge offset.
    throw DataError(
        shownName, "",
        "bad JSON at " + LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + what);
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ends the parse with an out-of-range error.
    std::string what = e.what();
    // Drops the library's bracketed tag: "[json.exception.out_of_range.406] number overflow"
    // becomes "number overflow".
    const auto bracket = what.find("] ");
    if (bracket != std::string::npos) what = what.substr(bracket + 2);
    throw DataError(shownName, "", "bad JSON: " + what);
  }
}

namespace {
const char* KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::regular:
      return "a file";
    case fs::file_type::fifo:
      return "a pipe";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    default:
      return "something else";
  }
}

// The *.json entries of a data folder, sorted, whatever they are: one that is no regular file
// (a dangling or looping link, a pipe, a directory) fails as it is read, naming itself, rather
// than being skipped, which would lose a level quietly. A folder that is not there holds none;
// one that cannot be listed is a data error.
std::vector<fs::path> JsonFiles(const fs::path& dir, DataErrors* errors) {
  std::vector<fs::path> out;
  const auto fail = [&](const std::string& reason) {
    DataErrors::Report(errors, DataError(dir.string(), "", reason));
    return std::vector<fs::path>{};
  };
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  // Asked before ec, because status may set ec as well for a path that does not exist, and a
  // missing folder is no error.
  if (status.type() == fs::file_type::not_found) return out;
  if (ec) return fail("cannot be read: " + ec.message());
  if (status.type() != fs::file_type::directory)
    return fail(std::string("is ") + KindOf(status.type()) + ", not a folder");
  fs::directory_iterator it(dir, ec);
  // The error-code forms of the iterator do not throw; a failure part way ends the loop and is
  // reported below, and the names gathered so far are dropped rather than passed on as a full
  // list.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".json" &&
        !DataCatalog::IsEditorFile(it->path().filename().string()))
      out.push_back(it->path());
  if (ec) return fail("cannot be read: " + ec.message());
  // A directory is listed in no set order. Sorting makes errors come out in the same order from
  // run to run, and settles which of two files defining the same asset counts as the first.
  std::sort(out.begin(), out.end());
  return out;
}

// The folders whose *.json files are the data, besides game.json.
constexpr std::array<std::string_view, 4> kDataFolders{"scenes", "templates", "assets",
                                                       "resources"};

}  // namespace

// The swap-file endings count only with a leading dot: ".a.json.swp" is an editor's, "a.swp" is
// not. JsonFiles already asks for the .json extension, so there only the ".#" form makes a
// difference; Uses needs them all.
bool DataCatalog::IsEditorFile(std::string_view name) {
  return name.starts_with(".#") || name.ends_with("~") ||
         (name.starts_with(".") &&
          (name.ends_with(".swp") || name.ends_with(".swo") || name.ends_with(".swx")));
}

// Takes a path relative to the data folder, with forward slashes. "scenes/a.json" is used,
// "scenes/old/a.json" is not unless the data named it, because the folder part must match a data
// folder whole. Editor files are refused before the named ones are looked at.
bool DataCatalog::Uses(std::string_view relative) const {
  const std::size_t slash = relative.rfind('/');
  const std::string_view name =
      slash == std::string_view::npos ? relative : relative.substr(slash + 1);
  if (IsEditorFile(name)) return false;
  if (relative == "game.json") return true;
  if (slash != std::string_view::npos && name.ends_with(".json") &&
      std::find(kDataFolders.begin(), kDataFolders.end(), relative.substr(0, slash)) !=
          kDataFolders.end())
    return true;
  return namedFiles_.find(relative) != namedFiles_.end();
}

// Stored in normal form, so "x/./a.png" is kept as "x/a.png". Uses compares its argument as given,
// so it must be asked with a path in that form.
void DataCatalog::NoteNamedFile(std::string_view relative) const {
  namedFiles_.emplace(fs::path(relative).lexically_normal().generic_string());
}

std::unique_ptr<DataCatalog> DataCatalog::Load(const std::string& directory) {
  return Load(directory, nullptr);
}

// Keys left out keep the defaults of GameConfig. Each key, and each setting inside window and
// services, has its own Guard, so with an error list one bad entry does not hide the next.
void DataCatalog::LoadGameConfig(Definitions& files, const std::string& shown, DataErrors* errors) {
  GameConfig& game_ = files.game;
  const auto game = ReadJsonFile(shown, shown);
  if (!game.is_object()) throw DataError(shown, "", "game.json holds an object");
  for (const auto& [key, value] : game.items()) {
    DataErrors::Guard(errors, [&, &key = key, &value = value] {
      const std::string at = "/" + key;
      if (key == "boot") {
        if (!value.is_string()) throw DataError(shown, at, "expected the boot scene's name");
        game_.boot = value.get<std::string>();
      } else if (key == "window") {
        if (!value.is_object()) throw DataError(shown, at, "expected {\"width\", \"height\"}");
        for (const auto& [wk, wv] : value.items()) {
          DataErrors::Guard(errors, [&, &wk = wk, &wv = wv] {
            if (wk != "width" && wk != "height")
              throw DataError(shown, at + "/" + wk,
                              "unknown key \"" + wk + "\" (expected width, height)");
            // A whole number without a sign is what passes: 540 does, while -540 and 540.0 are
            // refused. The upper bound also keeps the value within int for the get below.
            if (!wv.is_number_unsigned() || wv.get<std::uint64_t>() == 0 ||
                wv.get<std::uint64_t>() > kMaxWindowSide)
              throw DataError(shown, at + "/" + wk,
                              "expected a whole number of pixels from 1 to " +
                                  std::to_string(kMaxWindowSide) + ", got " + wv.dump());
            (wk == "width" ? game_.width : game_.height) = wv.get<int>();
          });
        }
      } else if (key == "services") {
        if (!value.is_object()) throw DataError(shown, at, "expected an object of settings");
        // Read only once the game runs, so checked here: a bad one must stop the start.
        for (const auto& [sk, sv] : value.items()) {
          DataErrors::Guard(errors, [&, &sk = sk, &sv = sv] {
            if (sk != "publisherInitDelay" && sk != "facebookInitDelay")
              throw DataError(
                  shown, at + "/" + sk,
                  "unknown key \"" + sk + "\" (expected publisherInitDelay, facebookInitDelay)");
            if (!sv.is_number() || !(sv.get<double>() >= 0))
              throw DataError(shown, at + "/" + sk,
                              "expected a number of seconds >= 0, found " + sv.dump());
          });
        }
        game_.services = value;
      } else {
        throw DataError(shown, at, "unknown key \"" + key + "\" (expected boot, window, services)");
      }
    });
  }
}

std::unique_ptr<DataCatalog> DataCatalog::Load(const std::string& directory, DataErrors* errors) {
  return Load(directory, errors, false);
}

// For data that has passed a full load before: variants are only marked here and resolved when
// first asked for, which saves the work for scenes that are not used.
std::unique_ptr<DataCatalog> DataCatalog::LoadKnownSound(const std::string& directory) {
  return Load(directory, nullptr, true);
}

std::unique_ptr<DataCatalog> DataCatalog::Load(const std::string& directory, DataErrors* errors,
                                               bool knownSound) {
  auto catalog = std::unique_ptr<DataCatalog>(new DataCatalog());
  catalog->knownSound_ = knownSound;
  auto files = std::make_shared<Definitions>();
  catalog->files_ = files;
  files->directory = directory;
  const fs::path root(directory);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    DataErrors::Report(errors, DataError(directory, "", "is not a data directory"));
    return catalog;
  }

  const fs::path gamePath = root / "game.json";
  // Optional, but one that is there (even as a broken link) must read.
  if (fs::symlink_status(gamePath, ec).type() != fs::file_type::not_found)
    DataErrors::Guard(errors, [&] { catalog->LoadGameConfig(*files, gamePath.string(), errors); });

  for (const auto& file : JsonFiles(root / "scenes", errors)) {
    const std::string shown = file.string();
    SceneDef def;
    def.name = file.stem().string();
    def.file = shown;
    def.readable = DataErrors::Guard(errors, [&] { def.data = ReadJsonFile(shown, shown); });
    // An unreadable scene is entered too, so a variant of it or the boot check does not report it
    // as missing. The key is copied from def.name before def is moved, as the map's pair builds
    // its key first.
    files->scenes.emplace(def.name, std::move(def));
  }
  if (knownSound) {
    // Counts just the readable variants: ResolvePending takes one off for each def marked here, so
    // marks and count must agree.
    for (auto& [name, def] : files->scenes) def.pending = def.readable && IsVariant(def.data);
    files->pending =
        static_cast<std::size_t>(std::count_if(files->scenes.begin(), files->scenes.end(),
                                               [](const auto& s) { return s.second.pending; }));
  } else {
    ResolveVariants(files->scenes, errors);
  }
  for (const auto& file : JsonFiles(root / "templates", errors)) {
    const std::string shown = file.string();
    TemplateDef def{file.stem().string(), shown, {}};
    def.readable = DataErrors::Guard(errors, [&] {
      auto j = ReadJsonFile(shown, shown);
      if (!j.is_object() || !j.contains("object") || j.size() != 1)
        throw DataError(shown, "", "a template file holds {\"object\": {...}}");
      def.object = j["object"];
    });
    files->templates.emplace(def.name, std::move(def));
  }
  catalog->LoadAssets(*files, errors);
  // Has to follow LoadAssets: until a body has its type set, ReadEveryAssetsFields takes the full
  // path through ReadAssetFields, which is what checks the fields on a load.
  PlanFreshAssets(*files);
  if (!catalog->HasScene(files->game.boot))
    DataErrors::Report(errors, DataError(gamePath.string(), "/boot",
                                         "no scene named \"" + files->game.boot + "\" in scenes/"));
  return catalog;
}

// Shares the definitions and reads no definition file again, but makes new asset objects, so
// changes made to one catalog's assets do not show in another's. All are made before any field is
// read, as in a load, because assets may name each other.
std::unique_ptr<DataCatalog> DataCatalog::Fresh() const {
  auto catalog = std::unique_ptr<DataCatalog>(new DataCatalog());
  catalog->files_ = files_;
  catalog->knownSound_ = knownSound_;
  catalog->assets_.broken_ = files_->broken;
  catalog->namedFiles_ = namedFiles_;
  for (const Definitions::AssetBody& body : files_->assets) catalog->MakeAsset(body);
  catalog->ReadEveryAssetsFields(nullptr);
  return catalog;
}

// A body with its type set was accepted by CreateAsset during the load, so the checks are not
// repeated. Shared assets and resources go into separate maps, so one of each may have the same
// name.
void DataCatalog::MakeAsset(const Definitions::AssetBody& body) {
  std::unique_ptr<Asset> asset;
  if (body.type) {
    asset.reset(dynamic_cast<Asset*>(body.type->create().release()));
    asset->name_ = body.name;
    asset->type_ = body.type;
  } else {
    asset = CreateAsset(body.name, body.body, body.file, body.path);
  }
  (body.resource ? assets_.resources_ : assets_.assets_).emplace(body.name, std::move(asset));
}

// Needs every body in files_->assets to have its object made already, as the look-up result is
// used without a null check. Bodies that failed to be made are not in that list.
void DataCatalog::ReadEveryAssetsFields(DataErrors* errors) {
  for (const Definitions::AssetBody& b : files_->assets) {
    Asset* asset = b.resource ? assets_.FindResource(b.name) : assets_.Find(b.name);
    if (!b.type) {
      ReadAssetFields(*asset, b.body, b.file, b.path, errors);
      continue;
    }
    // As ReadAssetFields reads a body, with the look-ups done.
    LoadContext ctx(*this, b.file);
    ctx.SetOwner(b.owner);
    try {
      // Planned bodies come only from a finished load, so an error here is thrown at once and not
      // listed.
      for (const auto& [field, value] : b.given) {
        auto scope = ctx.Enter(field->name);
        field->read(*asset, *value, ctx);
      }
    } catch (const DataError& e) {
      throw DataError(b.file, b.path + e.Path(), e.Reason());
    }
    for (const FieldInfo* field : b.left) ctx.LeaveDefault(*asset, *field);
    try {
      ctx.CheckSettings(*asset, *b.type);
    } catch (const DataError& e) {
      throw DataError(b.file, b.path + e.Path(), e.Reason());
    }
  }
}

// Looks up once what would be the same for each fresh catalog: the field behind every given value
// and the fields left out. The plan holds pointers into b.body and into the type's fields, so
// neither may change while the definitions are in use.
void DataCatalog::PlanFreshAssets(Definitions& files) {
  for (Definitions::AssetBody& b : files.assets) {
    if (files.broken.count(b.name)) continue;
    // Read without a check: CreateAsset has already refused a body with no "type" string.
    const TypeInfo* type = TypeRegistry::Instance().Find(b.body["type"].get<std::string>());
    if (!type) continue;
    std::vector<std::pair<const FieldInfo*, const nlohmann::json*>> given;
    bool known = true;
    for (const auto& [key, value] : b.body.items()) {
      if (key == "type") continue;
      const FieldInfo* field = type->FindField(key);
      if (!field) known = false;
      given.emplace_back(field, &value);
    }
    // An unknown field is an error each catalog must report as a load does.
    if (!known) continue;
    for (const FieldInfo& field : type->fields)
      if (!b.body.contains(field.name)) b.left.push_back(&field);
    b.given = std::move(given);
    b.owner = type->name + " \"" + b.name + "\"";
    // Set last, as it marks the body as planned for MakeAsset and ReadEveryAssetsFields; bodies
    // skipped above keep the full path.
    b.type = type;
  }
}

// Makes each variant whole, depth first along its chain, and visits a scene once however many vary
// it. If A varies B and B varies A, resolving A starts B, which finds A still Resolving and fails;
// with an error list, A then fails too because B is not readable.
void DataCatalog::ResolveVariants(std::map<std::string, SceneDef, std::less<>>& scenes,
                                  DataErrors* errors) {
  enum class State { Waiting, Resolving, Done };
  std::map<std::string, State, std::less<>> state;
  for (const auto& [name, def] : scenes)
    state[name] = def.readable && IsVariant(def.data) ? State::Waiting : State::Done;
  // Resolves a variant after the scene it varies; false when it cannot be loaded.
  auto resolve = [&](auto&& self, SceneDef& def) -> void {
    // Set before the base is looked at, so that a scene that varies itself, directly or through
    // others, is caught rather than recursed into.
    state[def.name] = State::Resolving;
    const bool ok = DataErrors::Guard(errors, [&] {
      const std::string baseName = VariantBase(def.data, def.file);
      const auto base = scenes.find(baseName);
      if (base == scenes.end())
        throw DataError(def.file, "/variantOf", "no scene named \"" + baseName + "\" in scenes/");
      if (state[baseName] == State::Resolving)
        throw DataError(def.file, "/variantOf",
                        "\"" + baseName +
                            "\" varies this scene in turn: a variant needs a whole "
                            "scene at the end of its chain");
      // The lambda is handed itself as an argument, since it cannot call itself by name. On return
      // the base is Done, readable or not, which is why readable is checked next.
      if (state[baseName] == State::Waiting) self(self, base->second);
      if (!base->second.readable)
        throw DataError(def.file, "/variantOf", "varies \"" + baseName + "\", which does not load");
      std::vector<OverrideSite> sites;
      nlohmann::json whole = ApplyOverrides(base->second.data, def.data, def.file, sites);
      def.data = std::move(whole);
      def.variantOf = baseName;
      def.overrides = std::move(sites);
    });
    if (!ok) def.readable = false;
    // Done also after a failure, so the scene is not tried again and its error is listed once.
    state[def.name] = State::Done;
  };
  for (auto& [name, def] : scenes)
    if (state[name] == State::Waiting) resolve(resolve, def);
}

// Makes the object with its name and type but leaves the fields alone. A registered type of
// another kind, or one with no create function, is refused like an unknown one.
std::unique_ptr<Asset> DataCatalog::CreateAsset(const std::string& name, const nlohmann::json& body,
                                                const std::string& file, const std::string& path) {
  if (!body.is_object() || !body.contains("type") || !body["type"].is_string())
    throw DataError(file, path, "an asset needs a \"type\" string");
  const std::string typeName = body["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type || type->kind != TypeInfo::Kind::Asset || !type->create)
    throw DataError(file, path + "/type", "unknown asset type \"" + typeName + "\"");
  auto made = type->create();
  std::unique_ptr<Asset> asset(dynamic_cast<Asset*>(made.release()));
  asset->name_ = name;
  asset->type_ = type;
  return asset;
}

// Fills one asset from its body, with the field look-ups done by name. The path is where the body
// stands in its file, "/Blue" for a shared asset Blue and empty for a resource, so an unknown
// field tint is reported at /Blue/tint or /tint.
void DataCatalog::ReadAssetFields(Asset& asset, const nlohmann::json& body, const std::string& file,
                                  const std::string& path, DataErrors* errors) {
  LoadContext ctx(*this, file);
  ctx.SetOwner(asset.TypeName() + " \"" + asset.Name() + "\"");
  for (const auto& [key, value] : body.items()) {
    if (key == "type") continue;
    DataErrors::Guard(errors, [&, &key = key, &value = value] {
      const FieldInfo* field = asset.Type().FindField(key);
      if (!field)
        throw DataError(file, path + "/" + key,
                        "unknown field \"" + key + "\" of " + asset.TypeName());
      // Errors from the context carry a path from the body down, so the body's own path is put in
      // front. The unknown-field error above has its whole path already and stays outside this
      // try.
      try {
        auto scope = ctx.Enter(key);
        field->read(asset, value, ctx);
      } catch (const DataError& e) {
        throw DataError(file, path + e.Path(), e.Reason());
      }
    });
  }
  // Comes after the given fields and before CheckSettings, so that the check sees the asset with
  // both given and default fields dealt with.
  ctx.LeaveDefaults(asset, asset.Type(), body);
  try {
    ctx.CheckSettings(asset, asset.Type());
  } catch (const DataError& e) {
    throw DataError(file, path + e.Path(), e.Reason());
  }
}

void DataCatalog::LoadAssets(Definitions& files, DataErrors* errors) {
  // Every asset exists before any field is read, so assets may name each other.
  for (const auto& file : JsonFiles(fs::path(files.directory) / "assets", errors)) {
    const std::string shown = file.string();
    nlohmann::json j;
    if (!DataErrors::Guard(errors, [&] {
          j = ReadJsonFile(shown, shown);
          if (!j.is_object()) throw DataError(shown, "", "an asset file holds {\"<Name>\": {...}}");
        }))
      continue;
    for (auto item : j.items()) {
      const std::string& name = item.key();
      nlohmann::json& body = item.value();
      DataErrors::Guard(errors, [&] {
        // Names are shared across all files of the folder, and the first definition in file order
        // is kept. A name whose first definition failed counts as taken too.
        if (assets_.assets_.count(name) || assets_.broken_.count(name))
          throw DataError(shown, "/" + name,
                          "a shared asset named \"" + name + "\" is already defined");
        try {
          Definitions::AssetBody made{name, std::move(body), shown, "/" + name, false};
          // Made before the body joins files.assets, so one that cannot be made stays out of the
          // later field reads and of Fresh.
          MakeAsset(made);
          files.assets.push_back(std::move(made));
        } catch (const DataError&) {
          // Noted twice: in this catalog for the rest of the load, and in the shared definitions,
          // from which Fresh copies it.
          assets_.broken_.insert(name);
          files.broken.insert(name);
          throw;
        }
      });
    }
  }
  // A resource file is a single body named after the file, unlike an asset file, which holds
  // several by name; file names in one folder differ, so no check for duplicates is needed.
  for (const auto& file : JsonFiles(fs::path(files.directory) / "resources", errors)) {
    const std::string shown = file.string();
    DataErrors::Guard(errors, [&] {
      Definitions::AssetBody made{file.stem().string(), ReadJsonFile(shown, shown), shown, "",
                                  true};
      MakeAsset(made);
      files.assets.push_back(std::move(made));
    });
  }
  ReadEveryAssetsFields(errors);
}

}  // namespace platform
