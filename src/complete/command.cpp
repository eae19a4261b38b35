#include "complete/command.h"

#include <optional>
#include <string>

#include "complete/word_value.h"
#include "os/file_status.h"
#include "os/lookup.h"
#include "tools/hash_names.h"

namespace digest {
Command ResolveCommand(const CompletionRequest& request) {
  Command command;
  if (request.words.empty()) return command;
  const std::optional<std::string> name = WordValue(request, request.words.front());
  if (!name || name->empty()) return command;
  const std::string search = request.variables.contains("PATH") ? request.variables.at("PATH") : "";
  const std::optional<std::string> file =
      name->find('/') != std::string::npos ? std::optional(*name) : FindCommand(*name, search);
  if (!file) return command;
  const std::optional<FileStatus> status = StatusOf(*file, Follow::kFinalLink);
  const std::optional<std::string> on_path = FindCommand("digest", search);
  command.ours = SameFile(status, StatusOf(request.program, Follow::kFinalLink)) ||
                 (on_path && SameFile(status, StatusOf(*on_path, Follow::kFinalLink)));
  const std::string resolved = ResolvedPath(*file).value_or(*file);
  command.tool_given = FindTool(ToolNameOf(resolved)).has_value();
  return command;
}

bool CommandIsThisProgram(const CompletionRequest& request) { return ResolveCommand(request).ours; }

}  // namespace digest
