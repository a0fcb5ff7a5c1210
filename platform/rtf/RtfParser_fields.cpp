#include "platform/rtf/RtfParser.h"

#include "platform/rtf/RtfFieldText.h"

#include <algorithm>
#include <string_view>

namespace rtf_reader {

namespace {
// How far after a note mark the reader looks for the note, to tell an endnote.
constexpr std::ptrdiff_t kNoteLookAhead = 200;
} // namespace

void RtfParser::endInstruction() {
    const QString text = macroButtonText(instruction_);
    instruction_.clear();
    if (text.isEmpty()) return;
    for (QChar c : text)
        out_.put(instructionFormat_, c.unicode());
    shownField_ = stack_.size() - 1;
}

void RtfParser::putNoteMark() {
    const int kind = endnoteFollows() ? 1 : 0;
    const int number = noteStart_[kind] + notes_[kind];
    notes_[kind] = std::min(notes_[kind] + 1, kMaxNoteNumber);
    const QString mark = noteMark(number, numbering_[kind]);
    for (QChar c : mark)
        character(c.unicode());
}

// The mark comes before its note: an endnote's destination says so at its start.
bool RtfParser::endnoteFollows() const {
    const std::string_view ahead(p_, std::size_t(std::min(end_ - p_, kNoteLookAhead)));
    const std::size_t note = ahead.find("\\footnote");
    if (note == std::string_view::npos) return false;
    std::string_view rest = ahead.substr(note + 9);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\r' || rest.front() == '\n'))
        rest.remove_prefix(1);
    return rest.substr(0, 7) == "\\ftnalt";
}
} // namespace rtf_reader
