#!/usr/bin/python3
"""What a screen reader finds of a running note, read over AT-SPI (pyatspi).

    atspi.py wait-app NAME SECONDS        waits until an application NAME is on the desktop
    atspi.py dump NAME TITLE              prints the tree of the window TITLE of NAME
    atspi.py check-note NAME TITLE        the note window: a frame, its editor named
    atspi.py check-dialog NAME TITLE      a dialog: no code names, no unnamed control
    atspi.py check-properties NAME        the Note Properties dialog, beyond check-dialog
    atspi.py check-about NAME             the About box, beyond check-dialog
    atspi.py check-font NAME              the font dialog, beyond check-dialog
    atspi.py check-fields NAME TITLE      the fields shown in the window TITLE read whole
    atspi.py check-file-dialog NAME TITLE the file dialog TITLE: its boxes by their labels
    atspi.py listen LOG                   logs every object that takes the focus and every
                                          notification that appears, until killed
    atspi.py listen-text LOG              logs the text events a reader hears, until killed

Each check prints the tree it read and one line per fault, and exits 1 on a fault.
"""
import re
import sys
import time

import pyatspi

# The program's own names for its controls: a reader must never say them.
CODE_NAME = re.compile(r'^(frm|rtb|tmr|mnu|cmd|chk|opt|txt|lbl|pic|img)[A-Z]|\(\d+\)$'
                       r'|^(Tabs|AboutIcon|Line[12]|RSep[12]|HSep1|CMD)$')
# Controls that a reader names when the focus comes to them.
NAMED_ROLES = {'push button', 'check box', 'radio button', 'text', 'page tab', 'link',
               'menu item', 'menu', 'check menu item', 'frame', 'dialog'}

faults = []


def fault(message):
    faults.append(message)


def apps_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return [app for app in desktop if app is not None and app.name == name]


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, -1)
    except NotImplementedError:
        return None


def actions_of(acc):
    try:
        a = acc.queryAction()
        return [a.getName(i) for i in range(a.nActions)]
    except NotImplementedError:
        return []


def keys_of(acc):
    try:
        a = acc.queryAction()
        return ','.join(k for k in (a.getKeyBinding(i) for i in range(a.nActions)) if k)
    except NotImplementedError:
        return ''


def relations_of(acc):
    out = []
    for r in acc.getRelationSet():
        kind = pyatspi.relationToString(r.getRelationType()).lower().replace('_', ' ')
        out += ['%s %r' % (kind, r.getTarget(i).name) for i in range(r.getNTargets())]
    return out


def walk(acc, depth=0):
    """(depth, accessible) of acc and all below it that the toolkit shows."""
    yield depth, acc
    for child in acc:
        if child is not None:
            yield from walk(child, depth + 1)


def line(acc):
    shown = sorted(states(acc) & {'checked', 'selected', 'focused', 'focusable', 'checkable',
                                  'showing', 'enabled', 'has popup', 'editable'})
    extra = []
    if acc.description:
        extra.append('description %r' % acc.description)
    text = text_of(acc)
    if text and text != acc.name:
        extra.append('text %r' % text)
    extra += relations_of(acc)
    if acc.getRoleName() in ('link', 'menu item', 'menu', 'check menu item', 'page tab'):
        acts = actions_of(acc)
        if acts:
            extra.append('actions ' + ','.join(acts))
        keys = keys_of(acc)
        if keys:
            extra.append('keys ' + keys)
    return '%s %r [%s]%s' % (acc.getRoleName(), acc.name, ' '.join(shown),
                             ''.join('; ' + e for e in extra))


def window(app_name, title, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        for app in apps_named(app_name):
            for w in app:
                if w is not None and w.name == title and 'showing' in states(w):
                    return w
        time.sleep(0.1)
    print('no window %r of %r on the desktop' % (title, app_name))
    sys.exit(1)


def dump(win):
    for depth, acc in walk(win):
        print('  ' * depth + line(acc))


def check_names(win):
    """No code name anywhere; every control a reader lands on has a name."""
    for _, acc in walk(win):
        role, name = acc.getRoleName(), acc.name
        if CODE_NAME.search(name) or CODE_NAME.search(acc.description or ''):
            fault('code name: %s %r' % (role, name))
        if role in NAMED_ROLES and not name.strip():
            fault('unnamed %s%s' % (role, ' field' if role == 'text' else ''))


def find(win, role, name=None):
    return [a for _, a in walk(win) if a.getRoleName() == role and (name is None or a.name == name)]


def check_note(app_name, title):
    win = window(app_name, title)
    dump(win)
    if win.getRoleName() != 'frame':
        fault('the note window is a %s, not a frame' % win.getRoleName())
    editors = find(win, 'text')
    if len(editors) != 1:
        fault('%d editors in the note' % len(editors))
    elif editors[0].name != (title or 'Note text'):
        fault('the editor is named %r, not after the note %r' % (editors[0].name, title))
    check_names(win)


def check_dialog(app_name, title):
    win = window(app_name, title)
    dump(win)
    if win.getRoleName() not in ('dialog', 'alert'):
        fault('%r is a %s, not a dialog' % (title, win.getRoleName()))
    check_names(win)
    return win


def check_properties(app_name):
    win = check_dialog(app_name, 'Note Properties')
    tabs = find(win, 'page tab')
    if [t.name for t in tabs] != ['Appearance', 'Size', 'Others']:
        fault('tabs %r' % [t.name for t in tabs])
    selected = [t.name for t in tabs if 'selected' in states(t)]
    if len(selected) != 1:
        fault('selected tabs: %r' % selected)
    fields = {a.name for a in find(win, 'text')}
    for wanted in ('Title:', 'Alarm hour', 'Alarm minute'):
        if wanted not in fields:
            fault('no field named %r (fields: %r)' % (wanted, sorted(fields)))
    for label in find(win, 'label'):
        for r in relations_of(label):
            if r.startswith('label for') and "''" in r:
                fault('the label %r labels an unnamed object' % label.name)
    options = [a.name for a in find(win, 'radio button')]
    if options != ['Minimised', 'Tiny', 'Small', 'Medium', 'Large', 'Maximised']:
        fault('size options %r' % options)
    # A reader says "n of 6" from the group an option is a member of, last member first.
    for option in find(win, 'radio button'):
        group = [r for r in relations_of(option) if r.startswith('member of')]
        if group != ['member of %r' % n for n in reversed(options)]:
            fault('the option %r is in the group %r' % (option.name, group))
    check_fields(win)


def check_fields(win):
    """A field's text is whole in its attribute runs: a reader reads the text run by run."""
    for field in find(win, 'text'):
        t = field.queryText()
        count = t.characterCount
        if count == 0 or 'showing' not in states(field):
            continue
        offset, read = 0, ''
        while offset < count:
            _, start, end = t.getAttributeRun(offset, False)
            if end <= offset:
                fault('the field %r: an empty attribute run at %d of %r' % (field.name, offset, t.getText(0, -1)))
                break
            read += t.getText(offset, end)
            offset = end
        else:
            if read != t.getText(0, -1):
                fault('the field %r reads %r by its runs' % (field.name, read))


def check_about(app_name):
    win = check_dialog(app_name, 'About Stikora32')
    labels = [a.name for a in find(win, 'label') if 'showing' in states(a)]
    caption = 'Physical Memory of This Computer:'
    if 'Information:' not in labels:
        fault('the About box does not read %r' % 'Information:')
    if not any(re.match(r'^Sticky Notepad, \d+\.\d\d$', n) for n in labels):
        fault('no version line in %r' % labels)
    # The caption is read with its figure, in one line a reader reads as the box opens.
    if not any(re.match(r'^%s [\d,.\s\u00a0\u202f]+ KB$' % re.escape(caption), n) for n in labels):
        fault('the memory caption is not read with its figure: %r' % labels)
    for image in find(win, 'image'):
        if not image.name.strip():
            fault('an unnamed image')
    if sum(1 for n in labels if n) < 5:
        fault('the About box reads only %r' % labels)
    links = find(win, 'link')
    if len(links) != 2:
        fault('%d links in the About box' % len(links))
    for link in links:
        if 'focusable' not in states(link):
            fault('link %r cannot take the focus' % link.name)
        if not actions_of(link):
            fault('link %r has no action' % link.name)


def check_font(app_name):
    win = check_dialog(app_name, 'Font')
    for _, acc in walk(win):
        if acc != win and acc.getRoleName() == 'dialog':
            fault('a dialog %r inside the font dialog' % acc.name)
    for role in ('list', 'text'):
        for acc in find(win, role):
            if 'showing' in states(acc) and not acc.name.strip():
                fault('an unnamed %s in the font dialog' % role)


def check_file_dialog(app_name, title):
    win = window(app_name, title)
    for box in find(win, 'combo box'):
        if 'showing' in states(box) and not any(r.startswith('labelled by') for r in relations_of(box)):
            fault('the box %r is not labelled' % box.name)
    if not any(f.name == 'File name:' for f in find(win, 'text')):
        fault('no field named %r' % 'File name:')


def listen(log_path):
    log = open(log_path, 'a', buffering=1)

    def on_focus(event):
        if not event.detail1:
            return
        acc = event.source
        try:
            parent = acc.parent
            where = '%s %r' % (parent.getRoleName(), parent.name) if parent else ''
            # A reader drops an object that its parent does not count among its children.
            lost = ' | not among its parent\'s children' if acc.getIndexInParent() < 0 else ''
            log.write('%s | in %s%s\n' % (line(acc), where, lost))
        except Exception as e:  # the object may be gone by now
            log.write('gone: %s\n' % e)

    def on_showing(event):
        try:
            if event.detail1 and event.source.getRoleName() == 'notification':
                log.write('notification %r\n' % event.source.name)
        except Exception as e:  # the object may be gone by now
            log.write('gone: %s\n' % e)

    pyatspi.Registry.registerEventListener(on_focus, 'object:state-changed:focused')
    pyatspi.Registry.registerEventListener(on_showing, 'object:state-changed:showing')
    log.write('listening\n')
    pyatspi.Registry.start()


def listen_text(log_path):
    log = open(log_path, 'a', buffering=1)

    def on_text(event):
        try:
            log.write('%s of %s %r\n' % (event.type, event.source.getRoleName(), event.source.name))
        except Exception as e:  # the object may be gone by now
            log.write('gone: %s\n' % e)

    pyatspi.Registry.registerEventListener(on_text, 'object:text-attributes-changed',
                                           'object:text-changed')
    log.write('listening\n')
    pyatspi.Registry.start()


def main():
    cmd, args = sys.argv[1], sys.argv[2:]
    if cmd == 'wait-app':
        end = time.time() + float(args[1])
        while time.time() < end:
            if apps_named(args[0]):
                return 0
            time.sleep(0.1)
        print('%r did not appear on the accessibility desktop' % args[0])
        return 1
    if cmd == 'listen':
        listen(args[0])
        return 0
    if cmd == 'listen-text':
        listen_text(args[0])
        return 0
    if cmd == 'dump':
        dump(window(args[0], args[1]))
        return 0
    {'check-note': lambda: check_note(args[0], args[1]),
     'check-dialog': lambda: check_dialog(args[0], args[1]),
     'check-properties': lambda: check_properties(args[0]),
     'check-about': lambda: check_about(args[0]),
     'check-font': lambda: check_font(args[0]),
     'check-fields': lambda: check_fields(window(args[0], args[1])),
     'check-file-dialog': lambda: check_file_dialog(args[0], args[1])}[cmd]()
    for f in faults:
        print('FAULT: ' + f)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
