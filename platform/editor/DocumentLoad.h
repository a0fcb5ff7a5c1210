#pragma once
// Reading a note's RTF into a new document for the editor. The document is built apart from
// the editor, which lays it out only when it gets it (built in the editor's own document,
// every paragraph would be laid out as it is inserted). A long RTF is read on a worker
// thread while the window goes on painting in a nested event loop; keys and clicks wait.
#include "platform/rtf/RtfContent.h"

#include <QByteArray>
#include <functional>

class QObject;
class QTextDocument;

class DocumentLoad {
  public:
    // RTF of this size or more is read on a worker thread.
    static constexpr qsizetype kBackgroundReadBytes = 512 * 1024;

    // A new document with `model`'s settings and the RTF's content, owned by the caller and
    // living in the calling thread; nothing to undo, not modified.
    static QTextDocument *read(const QTextDocument &model, const QByteArray &rtf);
    // The same for runs already read (a long paste with the text around it): on a worker
    // thread when they hold kBackgroundReadBytes characters or more, or when `then` is given,
    // which the worker runs on the document once it holds the runs (the toolkit's import of
    // a long HTML paste), with nothing to undo either.
    static QTextDocument *build(const QTextDocument &model, const RtfContent &content,
                                const std::function<void(QTextDocument &)> &then = {});
    // The RTF's runs (a long paste of rich text), read on a worker thread when it holds
    // kBackgroundReadBytes bytes or more, the window waiting as it does for a document;
    // `then`, when given, runs on them there too.
    static RtfContent readContent(const QByteArray &rtf,
                                  const std::function<void(RtfContent &)> &then = {});
    // Whether a worker is reading a document now: the window waits for it in a nested event
    // loop, which a request to end cannot leave before the worker is done (seconds for a note
    // of a hundred megabytes).
    static bool underWay();

  private:
    static QTextDocument *emptyDocumentLike(const QTextDocument &model);
    static void fill(QTextDocument &doc, QByteArrayView rtf);
    static void fillOnWorker(QTextDocument &doc, const std::function<void(QTextDocument &)> &fill);
    // Runs `work` on a worker thread while the window repaints; keys and clicks wait.
    // `moved`, when given, goes to that thread's side first.
    static void onWorker(const std::function<void()> &work, QObject *moved = nullptr);
};
