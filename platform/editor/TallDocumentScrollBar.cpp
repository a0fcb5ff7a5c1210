/*
 * Range changes pass through sliderChange, which has fittingMaximum work out the maximum and sets
 * it before the base class reacts.
 */
#include "platform/editor/TallDocumentScrollBar.h"

#include "platform/editor/LaidOutHeight.h"

#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <climits>
#include <cmath>

TallDocumentScrollBar::TallDocumentScrollBar(QTextEdit &edit)
    : QScrollBar(Qt::Vertical), edit_(&edit) {}

int TallDocumentScrollBar::fittingMaximum(int given) const {
    if (!edit_) return given;
    const std::optional<LaidOut> done = laidOut(*edit_->document()->documentLayout());
    if (!done) return given;
    const qint64 reach = std::llround(done->height) - edit_->viewport()->height();
    const int fitting = int(std::clamp<qint64>(reach, 0, INT_MAX));
    // With 30,000 pixels laid out and a viewport of 600, fitting is 29,400; during layout a larger
    // given maximum stands.
    return done->whole ? fitting : std::max(given, fitting);
}

void TallDocumentScrollBar::sliderChange(SliderChange change) {
    if (change == SliderRangeChange && !correcting_) {
        const int fitting = fittingMaximum(maximum());
        if (fitting != maximum()) {
            // setRange can re-enter sliderChange, and the flag sends that nested call straight to
            // the base class.
            correcting_ = true;
            setRange(minimum(), fitting);
            correcting_ = false;
        }
    }
    QScrollBar::sliderChange(change);
}
