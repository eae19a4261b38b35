// The word under the cursor laid out for writing its candidates: what
// stays before them, and the pieces of what they replace. A shell writes a
// candidate from this alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "complete/shell_word.h"

namespace digest {

struct WordLayout {
  bool names = false;    // the names are listed as they are (bash's second TAB)
  bool pattern = false;  // the program reads the word as a pattern
  // The values of the text before the replaced part and of the verbatim
  // expansions at its start.
  std::string before_value;
  std::string verbatim_value;
  // What the whole typed word gives the program.
  std::string typed_value;
  // The pieces of the replaced text, the first `verbatim_pieces` of them
  // verbatim.
  std::vector<WordPiece> pieces;
  std::size_t verbatim_pieces = 0;
  // The typed text of the verbatim part, and the same with the bare $NAME
  // that ends it written ${NAME} (`bare_name_at_end`).
  std::string verbatim_text;
  std::string verbatim_text_braced;
  bool bare_name_at_end = false;
  // The quote open where the verbatim text ends, which a candidate's text
  // is written inside.
  ShellQuote quote_after_verbatim = ShellQuote::kNone;

  // Whether `next` right after the verbatim text would lengthen the name of
  // a bare $NAME that ends it.
  bool LengthensName(char next) const { return bare_name_at_end && IsNameChar(next); }
  // The verbatim text as it stays before a candidate whose text begins
  // with `next`.
  const std::string& VerbatimText(char next) const {
    return LengthensName(next) ? verbatim_text_braced : verbatim_text;
  }
};

}  // namespace digest
