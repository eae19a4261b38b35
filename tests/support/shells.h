// The three shells by name, for tables of cases.
#pragma once

#include "complete/shell.h"

namespace digest::testing {

enum class Dialect { kBash, kZsh, kFish };

inline const Shell& ShellFor(Dialect dialect) {
  switch (dialect) {
    case Dialect::kBash: return Bash();
    case Dialect::kZsh: return Zsh();
    case Dialect::kFish: break;
  }
  return Fish();
}

inline const WordSyntax& SyntaxOf(Dialect dialect) { return ShellFor(dialect).Syntax(); }

}  // namespace digest::testing
