#pragma once
// Links and documents opened with the desktop's handler.
#include <QString>
#include <functional>

// Opens a URL (web page, mailto:) with the desktop's handler; false when none took it.
bool openDocument(const QString &target);

// Tests replace opening links (an empty hook restores the real one).
using OpenDocumentHook = std::function<bool(const QString &target)>;
void setOpenDocumentHook(OpenDocumentHook hook);
