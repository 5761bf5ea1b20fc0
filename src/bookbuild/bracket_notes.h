// Editorial notes written in brackets inside a poem's lines, as the
// chinese-poetry package holds them: 「禾（一作「木」）頭生耳」, 「(回樂／一作：回樂／)」,
// 「（原注：…）」, and notes of several sentences that the source cut into
// lines at each full stop, leaving a line of 「）。」.
//
// MarkBracketNotes turns each bracketed stretch (full-width （…） or ASCII
// (…), nested ones inside it) into an annotation run, brackets included, and
// mends the lines they broke: a note goes on the line of the text it
// follows, whatever lines it spans, and what follows its closing bracket
// stays on its line. Lines without brackets are left as they are; a closing
// bracket with no opening one is main text; a note left open runs to the
// end of the paragraph.
#pragma once

#include "bookbuild/text_block.h"

namespace koten::build {

// The paragraph with its bracketed stretches made notes (main-text runs
// only are searched for brackets; annotation runs are kept as they are).
TextBlock MarkBracketNotes(const TextBlock& paragraph);

}  // namespace koten::build
