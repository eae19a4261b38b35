#include "main/dispatch.h"

#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "digest/file_hash.h"
#include "digest/file_list.h"
#include "digest/read_ahead.h"
#include "digest/stdin_digest.h"
#include "hash/hasher.h"
#include "install/author_information.h"
#include "install/install_shortcut.h"
#include "main/get_file_name.h"
#include "os/confinement.h"
#include "os/executable_path.h"
#include "tools/hash_names.h"

namespace digest {

int Dispatch(const Options& options, std::string_view program_name) {
  // The installer gives up what it does not need once it knows where it
  // links; every other run only reads, from before it reads anything.
  if (options.author || options.install.empty()) Confine();
  if (options.author) {
    AuthorInformation();
    return EXIT_SUCCESS;
  }
  if (!options.install.empty())
    return InstallShortcut(options.install) ? EXIT_SUCCESS : EXIT_FAILURE;

  const std::span<const char* const> arguments = options.remaining;
  const std::string executable = ExecutablePath().value_or(std::string(program_name));
  const std::optional<ToolChoice> choice =
      ChooseTool(GetFileName(executable),
                 arguments.empty() ? std::nullopt : std::optional<std::string_view>(arguments[0]));
  if (!choice) return EXIT_SUCCESS;
  const Tool& tool = choice->tool;
  const std::span<const char* const> rest = arguments.subspan(choice->taken);
  const std::vector<std::string> paths(rest.begin(), rest.end());

  if (paths.empty()) {
    PrintStdinDigest(tool);
    return EXIT_SUCCESS;
  }
  const std::vector<std::string> files = GetFileList(paths);
  if (files.empty()) return EXIT_SUCCESS;
  // One digest context serves every file of the run.
  Hasher hasher(tool.algorithm, tool.digest_length);
  ReadAhead reader(files);
  while (reader.Next()) FileHash(hasher, reader);
  return EXIT_SUCCESS;
}

}  // namespace digest
