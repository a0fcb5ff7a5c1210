/*
 * Joins the text of the runs in order, ignoring their formats.
 */
#include "platform/rtf/RtfContent.h"

QString RtfContent::plainText() const {
    QString out;
    for (const RtfRun &run : runs)
        out += run.text;
    return out;
}
