/*
 * Does nothing, so the document's layout and page size stay as they are.
 */
#include "platform/editor/PagedLayout.h"

void layOutInPages(QTextDocument &) {}
