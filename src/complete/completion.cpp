#include "complete/completion.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "complete/shell_quote.h"
#include "digest/file_list.h"
#include "main/options.h"
#include "os/directory.h"
#include "os/file_status.h"
#include "os/lookup.h"
#include "text/path.h"
#include "text/pattern.h"
#include "text/utf8.h"
#include "tools/hash_names.h"

namespace digest {
namespace {

// What a shell would read in an unquoted expansion's value as more than one
// word or as a pattern of its own: such a value cannot stay as typed.
constexpr std::string_view kSplitOrGlob = " \t\n*?[";

std::optional<std::string> VariableValue(const CompletionRequest& request,
                                         const std::string& name) {
  if (request.lists.contains(name)) return std::nullopt;
  const auto found = request.variables.find(name);
  return found == request.variables.end() ? std::string() : found->second;
}

// The directory that a leading ~, ~user, ~+ or ~- stands for; nullopt
// where the shell leaves it as typed (no such user).
std::optional<std::string> TildeValue(const CompletionRequest& request, const std::string& user) {
  const auto variable = [&](const char* name) -> std::optional<std::string> {
    const auto found = request.variables.find(name);
    if (found == request.variables.end()) return std::nullopt;
    return found->second;
  };
  if (user.empty()) return variable("HOME");
  if (user == "+") return variable("PWD");
  if (user == "-") return variable("OLDPWD");
  const auto named = request.named_directories.find(user);
  if (named != request.named_directories.end()) return named->second;
  return HomeOfUser(user);
}

// The value that the shell makes of pieces [first, last) of a word read
// whole; nullopt where it cannot be told.
std::optional<std::string> ValueOf(const CompletionRequest& request,
                                   const std::vector<WordPiece>& pieces, std::size_t first,
                                   std::size_t last) {
  std::string value;
  for (std::size_t i = first; i < last; ++i) {
    const WordPiece& piece = pieces[i];
    switch (piece.kind) {
      case WordPiece::kText: value += piece.value; break;
      case WordPiece::kVariable: {
        const std::optional<std::string> variable = VariableValue(request, piece.value);
        if (!variable) return std::nullopt;
        value += *variable;
        break;
      }
      case WordPiece::kTilde: value += TildeValue(request, piece.value).value_or("~" + piece.value);
    }
  }
  return value;
}

// The value of a whole typed word; nullopt where it holds what cannot be
// read.
std::optional<std::string> WordValue(const CompletionRequest& request, std::string_view typed) {
  const ShellWord word = ReadShellWord(request.dialect, typed);
  if (word.status != ShellWord::kRead) return std::nullopt;
  return ValueOf(request, word.pieces, 0, word.pieces.size());
}

bool SameFile(const std::optional<FileStatus>& a, const std::optional<FileStatus>& b) {
  return a && b && a->device == b->device && a->inode == b->inode;
}

struct Command {
  bool ours = false;
  bool tool_given = false;  // the name that the program reads as its own is a tool's
};

// The file that the command word runs, and what the program makes of it:
// the base name of the file it leads to, links resolved (Linux reports the
// executable's path so), less its last extension, chooses the tool.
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
  command.tool_given = FindTool(StripExtension(BaseName(resolved))).has_value();
  return command;
}

bool StartsWith(std::string_view text, std::string_view prefix, bool ignore_case) {
  if (text.size() < prefix.size()) return false;
  if (!ignore_case) return text.starts_with(prefix);
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// fish's reading of a typed word when it matches candidates against it:
// quotes and escapes undone, expansions as typed.
std::string FishMatchText(const std::vector<WordPiece>& pieces, std::size_t first,
                          std::size_t last) {
  std::string text;
  for (std::size_t i = first; i < last; ++i) {
    const WordPiece& piece = pieces[i];
    if (piece.kind == WordPiece::kText) text += piece.value;
    if (piece.kind == WordPiece::kVariable) text += "$" + piece.value;
    if (piece.kind == WordPiece::kTilde) text += "~" + piece.value;
  }
  return text;
}

// The word under the cursor as the shell will rewrite it: the part before
// what it replaces stays (bash: before readline's text), the rest is
// replaced by each candidate; at its start, expansions whose values the
// program and the shell read as they are stay as typed.
class Site {
 public:
  // `typed`: the word, or its value part after "-install="; `replaced`: how
  // many of its bytes the shell replaces; `tilde_expands`: whether the shell
  // puts a leading ~'s directory in its place (not after "="); `pattern`:
  // whether the program reads the word as a pattern.
  Site(const CompletionRequest& request, std::string_view typed, std::size_t replaced,
       bool tilde_expands, bool pattern)
      : request_(request), typed_(typed), pattern_(pattern) {
    const std::size_t begin = typed.size() - std::min(replaced, typed.size());
    const WordContext start{request.quote, true};
    const ShellWord fixed = ReadShellWord(request.dialect, typed.substr(0, begin), start);
    const ShellWord rest =
        ReadShellWord(request.dialect, typed.substr(begin), {fixed.open, begin == 0});
    if (fixed.status == ShellWord::kBeingTyped || rest.status == ShellWord::kBeingTyped) {
      state_ = kBeingTyped;
      return;
    }
    // Nothing can follow a word cut inside an escape as the shell would read it.
    if (fixed.status == ShellWord::kUnsafe || rest.status == ShellWord::kUnsafe ||
        fixed.open_escape) {
      return;
    }
    const std::optional<std::string> fixed_value =
        ValueOf(request, fixed.pieces, 0, fixed.pieces.size());
    if (!fixed_value) return;
    fixed_value_ = *fixed_value;
    begin_ = begin;
    pieces_ = rest.pieces;
    for (WordPiece& piece : pieces_) {
      piece.begin += begin;
      piece.end += begin;
    }
    Keep(tilde_expands);
    const std::optional<std::string> kept_value = ValueOf(request, pieces_, 0, kept_);
    const std::optional<std::string> rest_value = ValueOf(request, pieces_, kept_, pieces_.size());
    if (!kept_value || !rest_value) return;
    kept_value_ = *kept_value;
    rest_value_ = *rest_value;
    state_ = kUsable;
  }

  bool Usable() const { return state_ == kUsable; }
  bool BeingTyped() const { return state_ == kBeingTyped; }

  // What the typed word names, up to the cursor: the readings of the text
  // that each candidate replaces, as the name it spells first, then as the
  // pattern that an earlier completion wrote. nullopt for the text that
  // stays when it names nothing exactly.
  std::optional<std::string> StayingLiteral() const {
    const std::string staying = fixed_value_ + kept_value_;
    if (!pattern_) return staying;
    // The program reads what stays as a pattern; kept expansions hold no
    // meta character, and the text before them must name one thing.
    const std::optional<std::string> literal = LiteralOfPattern(staying);
    if (!literal || EscapeForPattern(*literal) != staying) return std::nullopt;
    return literal;
  }

  std::vector<std::string> RestReadings() const {
    std::vector<std::string> readings = {rest_value_};
    if (pattern_) {
      const std::optional<std::string> literal = LiteralOfPattern(rest_value_);
      if (literal && *literal != rest_value_) readings.push_back(*literal);
    }
    return readings;
  }

  // The candidate for the word whose whole literal is `staying` + `tail`
  // (what the program is to read, less the pattern's escapes), written for
  // the shell.
  CompletionCandidate Offer(std::string_view tail, std::string display, bool directory) const {
    const std::string text = pattern_ ? EscapeForPattern(tail) : std::string(tail);
    CompletionCandidate candidate{"", std::move(display), directory};
    const char next = text.empty() ? '\0' : text[0];
    switch (request_.dialect) {
      case Dialect::kBash: {
        if (request_.names) {
          candidate.insert = candidate.display;
          break;
        }
        // Written inside the quote open where the kept text ends.
        const ShellWord upto =
            ReadShellWord(request_.dialect, typed_.substr(0, KeptEnd()), {request_.quote, true});
        candidate.insert = KeptText(next) + QuoteForBash(text, upto.open);
        break;
      }
      case Dialect::kZsh: candidate.insert = text; break;
      case Dialect::kFish: {
        // fish keeps what was typed and adds the rest where a candidate
        // begins with the typed word as it reads it; otherwise it replaces
        // the word, escaping every ~ and $: then the expansions are
        // written out.
        const std::string typed = FishMatchText(pieces_, 0, pieces_.size());
        const std::string kept = FishMatchText(pieces_, 0, kept_);
        candidate.insert = kept + text;
        if (kept_ > 0 && (!candidate.insert.starts_with(typed) || LengthensName(next))) {
          candidate.insert = (pattern_ ? EscapeForPattern(kept_value_) : kept_value_) + text;
        }
        candidate.insert = fixed_value_ + candidate.insert;
        break;
      }
    }
    return candidate;
  }

  // The typed text that stays before a candidate whose text begins with
  // `next`: a bare $NAME at its end becomes ${NAME} where `next` would
  // lengthen the name.
  std::string KeptText(char next) const {
    std::string kept(typed_.substr(begin_, KeptEnd() - begin_));
    if (LengthensName(next)) {
      const WordPiece& last = pieces_[kept_ - 1];
      kept.replace(last.begin - begin_, last.end - last.begin, "${" + last.value + "}");
    }
    return kept;
  }

  // fish: the replaced text as fish matches candidates against it, and what
  // the whole typed word gives the program.
  std::string FishTyped() const { return FishMatchText(pieces_, 0, pieces_.size()); }
  std::string TypedValue() const { return fixed_value_ + kept_value_ + rest_value_; }

 private:
  // The expansions at the start of the replaced text that stay as typed,
  // with the text between them, as long as the program reads in them
  // exactly the name they spell and, where unquoted, the shell neither
  // splits nor globs them.
  void Keep(bool tilde_expands) {
    const bool splits = request_.dialect != Dialect::kFish;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      const WordPiece& piece = pieces_[i];
      std::optional<std::string> value = ValueOf(request_, pieces_, i, i + 1);
      if (!value || (pattern_ && HasMeta(*value))) return;
      if (piece.kind == WordPiece::kText) continue;
      if (piece.kind == WordPiece::kTilde &&
          (!tilde_expands || !TildeValue(request_, piece.value))) {
        return;
      }
      if (piece.kind == WordPiece::kVariable && splits && piece.quote == Quote::kNone &&
          value->find_first_of(kSplitOrGlob) != std::string::npos) {
        return;
      }
      kept_ = i + 1;
    }
  }

  // Where the kept text ends: before the first piece that is not kept, its
  // quote included.
  std::size_t KeptEnd() const {
    if (kept_ == 0) return begin_;
    return kept_ == pieces_.size() ? typed_.size() : pieces_[kept_].begin;
  }

  // Whether `next` right after the kept text would lengthen the name of a
  // bare $NAME that ends it.
  bool LengthensName(char next) const {
    if (kept_ == 0) return false;
    const WordPiece& last = pieces_[kept_ - 1];
    const bool name_char = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') ||
                           (next >= '0' && next <= '9') || next == '_';
    return name_char && last.kind == WordPiece::kVariable && last.end == KeptEnd() &&
           typed_[last.begin + 1] != '{';
  }

  enum State { kUnusable, kBeingTyped, kUsable } state_ = kUnusable;
  const CompletionRequest& request_;
  std::string_view typed_;
  bool pattern_;
  std::size_t begin_ = 0;          // where the replaced text begins in `typed_`
  std::string fixed_value_;        // what the text before it makes
  std::vector<WordPiece> pieces_;  // of the replaced text, offsets in `typed_`
  std::size_t kept_ = 0;           // pieces_[0, kept_) stay as typed
  std::string kept_value_;
  std::string rest_value_;
};

// Whether the pattern that matches exactly `path` (a literal, a directory's
// last "/" aside) finds it: from the first level that holds a meta
// character on, each level is matched against the names a directory lists,
// and no listing holds "", "." or "..".
bool PatternFinds(std::string_view path) {
  if (path.ends_with('/')) path.remove_suffix(1);
  bool expanded = false;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view level = path.substr(start, slash - start);
    if (expanded && (level.empty() || level == "." || level == "..")) return false;
    expanded = expanded || HasMeta(level);
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// `path` with each run of "/" made one.
std::string OneSlashEach(std::string_view path) {
  std::string result;
  for (const char c : path) {
    if (c != '/' || !result.ends_with('/')) result += c;
  }
  return result;
}

// A name whose entries are listed: a directory, or a link to one.
bool IsDirectory(const std::string& path, EntryKind kind) {
  if (kind != EntryKind::kUnknown) return kind == EntryKind::kDirectory;
  const std::optional<FileStatus> status = StatusOf(path, Follow::kFinalLink);
  return status && status->directory;
}

struct Entry {
  std::string name;
  bool directory;
};

// The entries of `directory` (a literal path, "" for the working
// directory) whose names begin with `prefix`: hidden ones only where the
// prefix begins with a dot, as shells list them; directories only where
// `only_directories`. Where the case may differ, those of the same case
// still come alone if there are any: a shell inserts what the candidates
// share, and names that differ in case would take back what was typed.
std::vector<Entry> EntriesBeginningWith(const std::string& directory, const std::string& prefix,
                                        bool only_directories, bool ignore_case) {
  std::vector<Entry> entries;
  bool same_case = false;
  const std::string listed = directory.empty() ? "." : directory;
  ListDirectory(listed, [&](std::string_view name, EntryKind kind) {
    if (!StartsWith(name, prefix, ignore_case)) return;
    if (name.starts_with('.') && !prefix.starts_with('.')) return;
    const bool is_directory = IsDirectory(listed + "/" + std::string(name), kind);
    if (only_directories && !is_directory) return;
    entries.push_back({std::string(name), is_directory});
    same_case = same_case || name.starts_with(prefix);
  });
  if (ignore_case && same_case) {
    std::erase_if(entries, [&](const Entry& entry) { return !entry.name.starts_with(prefix); });
  }
  return entries;
}

// The length of the shortest prefix of `text` that the glob `pattern` (with
// fish's wildcards: ? one character, * any run) matches; a * at its end
// takes all of `text`. nullopt where no prefix matches.
std::optional<std::size_t> FishPrefixMatch(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return 0;
  if (pattern[0] == '*') {
    if (pattern.size() == 1) return text.size();
    for (std::size_t skip = 0; skip <= text.size(); ++skip) {
      if (const auto rest = FishPrefixMatch(pattern.substr(1), text.substr(skip)))
        return skip + *rest;
    }
    return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  if (pattern[0] == '?') {
    const std::size_t length = DecodeUtf8(text, 0).length;
    const auto rest = FishPrefixMatch(pattern.substr(1), text.substr(length));
    if (rest) return length + *rest;
    return std::nullopt;
  }
  if (pattern[0] != text[0]) return std::nullopt;
  const auto rest = FishPrefixMatch(pattern.substr(1), text.substr(1));
  if (rest) return 1 + *rest;
  return std::nullopt;
}

// fish where the typed word holds a ? or a *: fish matches candidates
// against it with each of those a wildcard, escaped or quoted as they may
// be, and adds to what was typed the rest of a candidate after the part
// matched (after a final *, nothing). The typed text stays, and the program
// reads its ? and * as wildcards too: an entry is offered only where what
// it then reads names that entry and no other.
std::vector<CompletionCandidate> FishAfterWildcards(const Site& site, const std::string& directory,
                                                    const std::vector<Entry>& entries) {
  std::vector<CompletionCandidate> candidates;
  const std::string typed = site.FishTyped();
  const std::string value = site.TypedValue();
  const std::string name = value.substr(value.rfind('/') + 1);
  const std::optional<LevelPattern> name_pattern = LevelPattern::Compile(name);
  for (const Entry& entry : entries) {
    const std::string suffix = entry.directory ? "/" : "";
    std::string added;
    if (!typed.ends_with('*')) {
      // What the typed name matches of the entry's; the rest, as a pattern.
      std::size_t matched = 0;
      while (matched <= entry.name.size() &&
             !(name_pattern && name_pattern->Matches(entry.name.substr(0, matched)))) {
        ++matched;
      }
      if (matched > entry.name.size()) continue;
      added = EscapeForPattern(entry.name.substr(matched)) + suffix;
    }
    const std::string candidate = typed + added;
    if (FishPrefixMatch(typed, candidate).value_or(0) != typed.size() && !typed.ends_with('*')) {
      continue;
    }
    std::string read = value + added;
    if (entry.directory && read.ends_with('/')) read.pop_back();
    const std::vector<std::string> named = GetFileList({read});
    if (named.size() != 1 || CleanPath(named[0]) != CleanPath(directory + entry.name)) continue;
    candidates.push_back({candidate, entry.name + suffix, entry.directory});
  }
  return candidates;
}

// Paths for the word at `site`: files and directories offered as patterns,
// or (`only_directories`) directories offered as they are.
CompletionAnswer CompletePaths(const CompletionRequest& request, const Site& site,
                               bool only_directories) {
  CompletionAnswer answer;
  if (site.BeingTyped()) return {CompletionAnswer::kShell, "", {}};
  if (!site.Usable()) return answer;
  const std::optional<std::string> staying = site.StayingLiteral();
  if (!staying) return answer;
  answer.action = CompletionAnswer::kCandidates;
  for (const std::string& reading : site.RestReadings()) {
    const std::string path = *staying + reading;
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string prefix = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<Entry> entries =
        EntriesBeginningWith(directory, prefix, only_directories, request.ignore_case);
    // In byte order, whatever order the directory gives them in.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    if (entries.empty()) continue;
    // The part of the path after what stays, the same for every entry. An
    // expansion that ends inside the name being completed cannot stay.
    if (!directory.starts_with(*staying)) break;
    // Rewritten, the rest of the directory needs no more "/" than one each.
    const std::string lead = OneSlashEach(directory.substr(staying->size()));
    const std::string fish_typed = site.FishTyped();
    if (request.dialect == Dialect::kFish && !only_directories &&
        fish_typed.find_first_of("?*") != std::string::npos) {
      answer.candidates = FishAfterWildcards(site, directory, entries);
      break;
    }
    for (const Entry& entry : entries) {
      const std::string suffix = entry.directory ? "/" : "";
      const std::string tail = lead + entry.name + suffix;
      if (!only_directories && !PatternFinds(*staying + tail)) continue;
      answer.candidates.push_back(site.Offer(tail, entry.name + suffix, entry.directory));
    }
    break;
  }
  // zsh keeps one text before every candidate: ${NAME} where any of them
  // would lengthen a bare $NAME.
  answer.kept = site.KeptText('\0');
  for (const CompletionCandidate& candidate : answer.candidates) {
    if (candidate.insert.empty()) continue;
    if (std::string kept = site.KeptText(candidate.insert[0]); kept != answer.kept) {
      answer.kept = std::move(kept);
      break;
    }
  }
  return answer;
}

// Words of a fixed list (options, tool names) that begin with the word.
CompletionAnswer CompleteWords(const CompletionRequest& request,
                               const std::vector<std::string>& words) {
  CompletionAnswer answer;
  const Site site(request, request.word,
                  request.dialect == Dialect::kBash ? request.replaced : request.word.size(), false,
                  false);
  const std::optional<std::string> staying = site.StayingLiteral();
  if (!site.Usable() || !staying) return answer;
  const std::string typed = *staying + site.RestReadings().front();
  answer.action = CompletionAnswer::kCandidates;
  for (const std::string& word : words) {
    if (word.starts_with(typed) && word.starts_with(*staying)) {
      answer.candidates.push_back(site.Offer(word.substr(staying->size()), word, false));
    }
  }
  return answer;
}

// "-NAME=" or "--NAME=" at the start of `typed` for an option that takes a
// directory: its length; 0 for none.
std::size_t DirectoryOptionPrefix(std::string_view typed) {
  for (const OptionSpec& option : kOptionTable) {
    if (!option.takes_directory) continue;
    for (const std::string_view dashes : {"-", "--"}) {
      const std::string prefix = std::string(dashes) + std::string(option.name) + "=";
      if (typed.starts_with(prefix)) return prefix.size();
    }
  }
  return 0;
}

// The option that `word` (with one or two dashes, no "=") names; nullptr
// for none.
const OptionSpec* OptionNamed(std::string_view word) {
  if (!word.starts_with('-')) return nullptr;
  word.remove_prefix(word.starts_with("--") ? 2 : 1);
  return FindOption(word);
}

}  // namespace

bool CommandIsThisProgram(const CompletionRequest& request) { return ResolveCommand(request).ours; }

CompletionAnswer Complete(const CompletionRequest& request) {
  const Command command = ResolveCommand(request);
  if (!command.ours) return {CompletionAnswer::kElsewhere, "", {}};
  // bash replaces readline's text; zsh and fish the whole word.
  const std::size_t replaced =
      request.dialect == Dialect::kBash ? request.replaced : request.word.size();
  const auto paths = [&](bool only_directories) {
    return CompletePaths(request, Site(request, request.word, replaced, true, !only_directories),
                         only_directories);
  };

  // Options come first, and end at "--" or at the first other word.
  std::size_t i = 1;
  bool options_ended = false;
  while (i < request.words.size()) {
    const std::string word = WordValue(request, request.words[i]).value_or(request.words[i]);
    if (word == "--") {
      options_ended = true;
      ++i;
      break;
    }
    if (word.size() < 2 || word[0] != '-') break;
    const OptionSpec* option = OptionNamed(word);
    if (option != nullptr && option->kind == OptionSpec::kString) {
      // Its value is the next word, whatever it is.
      if (i + 1 == request.words.size()) {
        if (!option->takes_directory) return {};
        return paths(true);
      }
      i += 2;
      continue;
    }
    ++i;
  }
  // A word after the options (the tool name), or a tool named by the
  // program's own name and the options ended: paths.
  if (i < request.words.size() || (command.tool_given && options_ended)) return paths(false);
  if (!options_ended) {
    if (const std::size_t prefix = DirectoryOptionPrefix(request.word)) {
      // No shell expands a ~ after "=": its directory is written out.
      const std::string_view value = std::string_view(request.word).substr(prefix);
      CompletionAnswer answer = CompletePaths(
          request, Site(request, value, std::min(replaced, value.size()), false, false), true);
      // What the shell replaces of "-install=" goes before each candidate.
      const std::size_t in_option = replaced > value.size() ? replaced - value.size() : 0;
      const std::string option = request.word.substr(prefix - in_option, in_option);
      if (request.dialect == Dialect::kZsh) {
        answer.kept = option + answer.kept;
      } else if (!request.names) {
        for (CompletionCandidate& candidate : answer.candidates) {
          candidate.insert = option + candidate.insert;
        }
      }
      return answer;
    }
    if (request.word.starts_with('-')) {
      std::vector<std::string> words;
      for (const OptionSpec& option : kOptionTable) {
        for (const std::string_view dashes : {"-", "--"}) {
          words.push_back(std::string(dashes) + std::string(option.name));
        }
      }
      return CompleteWords(request, words);
    }
  }
  if (command.tool_given) return paths(false);
  std::vector<std::string> tools;
  for (const Tool& tool : HashNames) tools.emplace_back(tool.name);
  return CompleteWords(request, tools);
}

}  // namespace digest
