#pragma once
// The caret's way to the end of a long text: the text is laid out in slices on the event loop
// first (BackgroundLayout), so the note shows its first lines and takes input at once; the
// caret and the view reach the end when the layout has. Keys typed meanwhile are held for the
// caret there (the layout hurries) and handed back in the order they were typed.
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class BackgroundLayout;
class QEvent;
class QTextEdit;

class CaretToEnd {
  public:
    // A text of this many characters or more is laid out in slices before the caret goes to
    // its end.
    static constexpr int kBackgroundLayoutCharacters = 100000;

    // `replay` types a held key or input method event into the editor; it may start another
    // way to the end, whose caret the rest of the held input then waits for.
    CaretToEnd(QTextEdit &edit, std::function<void(QEvent &)> replay);
    ~CaretToEnd();

    // Starts the layout in slices; the caret is not drawn at the top meanwhile. With a
    // position the caret goes there instead of the end, once the layout has reached it.
    void start(int position = -1);
    bool onItsWay() const;
    // Keeps a key or input method event for the caret at the end; false when the caret is
    // there already.
    bool hold(QEvent *e);
    bool holdsInput() const { return !held_.empty(); }
    // Lays out the rest at once; the caret arrives and the held input is typed.
    void finish() const;
    // Stops the layout where it is (the caret stays where it is); held input is dropped.
    void stop();
    void dropInput() { held_.clear(); }

  private:
    void arrived();

    QTextEdit &edit_;
    std::function<void(QEvent &)> replay_;
    QPointer<BackgroundLayout> layout_;
    int caretWidth_ = 1;
    int position_ = -1; // -1: the end
    std::vector<std::unique_ptr<QEvent>> held_;
};
