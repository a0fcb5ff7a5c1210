/*
 * Turns store text into keys with typed values and back, and holds the lookups and edits made on
 * them in between. Parsing goes line by line: a key line selects the current key, the value lines
 * below it are picked apart by a small cursor class and stored there, and an end line must close
 * the text. Serializing walks the map of keys and writes the same grammar, so the escaping helpers
 * and their reading counterparts must change together. Keys and value names are found by their
 * case-folded form, while the spelling kept for output lives in the key or value itself.
 */
#include "platform/registry/RegistryStore.h"

#include <QSet>
#include <QStringDecoder>
#include <limits>

namespace {
// Written as the first line and compared whole on reading, so changing this text makes every store
// written before unreadable.
const QString kHeader = QStringLiteral("Quorvix registry 1");
const QString kEnd = QStringLiteral("end");
const QString kRoots[] = {QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKEY_CURRENT_USER")};

// Writer and reader share this test: what the writer escapes, the reader refuses to accept raw.
// Line breaks count as control characters, so an escaped name or text can never split its line in
// two.
bool isControl(char16_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// `byte` must be below 256, as its upper part indexes the 16 digits directly. Two digits are
// always written, which the readers rely on.
void appendHex(QString &out, unsigned byte) {
    static const char digits[] = "0123456789abcdef";
    out += QChar(digits[byte >> 4]);
    out += QChar(digits[byte & 15]);
}

// The code point of the well-formed UTF-8 sequence at `i` and its length, or a length of 0.
int utf8At(QByteArrayView bytes, qsizetype i, char32_t &cp) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative
    // numbers.
    const auto at = [&](qsizetype j) { return static_cast<unsigned char>(bytes[j]); };
    const unsigned char lead = at(i);
    int n = 0;
    char32_t min = 0;
    if (lead < 0x80) return cp = lead, 1;
    // Leads 0xC0 and 0xC1 are left out because they could only start an overlong form of an ASCII
    // character.
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2, min = 0x80, cp = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3, min = 0x800, cp = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        n = 4, min = 0x10000, cp = lead & 0x07;
    else
        return 0;
    if (i + n > bytes.size()) return 0;
    for (int k = 1; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: for C3 A9 the lead leaves 3, and 3 * 64 + 0x29
        // gives U+00E9.
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    // Catches overlong forms, surrogates and values past the Unicode range: E0 80 80 decodes to 0,
    // below the 0x800 that three bytes must reach. Such bytes are then written as \xHH and come
    // back unchanged.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// A quoted text holding bytes: UTF-8 characters as themselves, '"' and '\' escaped, NUL as
// \0, and control characters and bytes that are no UTF-8 as \xHH.
QString quoteBytes(QByteArrayView bytes) {
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const int n = utf8At(bytes, i, cp);
        // NUL is let through here to get its shorter escape below. The 0xFFFF bound must come
        // before the cast, which would otherwise cut U+10001 down to 1 and take it for a control
        // character.
        if (n == 0 || (cp != 0 && cp <= 0xFFFF && isControl(char16_t(cp)))) {
            // A malformed sequence gives up just one byte, and decoding resumes at the next. A
            // control character gives all its bytes: U+0085 becomes \xc2\x85.
            for (int k = 0; k < qMax(n, 1); ++k) {
                out += QStringLiteral("\\x");
                appendHex(out, static_cast<unsigned char>(bytes[i + k]));
            }
            i += qMax(n, 1);
            continue;
        }
        if (cp == 0) {
            out += QStringLiteral("\\0");
        } else if (cp == u'"' || cp == u'\\') {
            out += u'\\';
            out += QChar(char16_t(cp));
        } else {
            out += QString::fromUcs4(&cp, 1);
        }
        i += n;
    }
    out += u'"';
    return out;
}

// Key paths escape '%' and control characters as %HH, the character U+00HH.
QString escapePath(const QString &path) {
    QString out;
    for (QChar ch : path) {
        // '%' has to be escaped because it starts an escape: "50%" is written "50%25". A ']' can
        // stay as it is, since the reader strips just the first and last characters of a key line.
        if (ch == u'%' || isControl(ch.unicode())) {
            out += u'%';
            appendHex(out, ch.unicode());
        } else {
            out += ch;
        }
    }
    return out;
}

// Reads the line from `pos`; every problem is a message for the line number.
class LineReader {
  public:
    // Holds a view, so the text behind `line` must outlive the reader.
    LineReader(QStringView line) : s(line) {}
    bool atEnd() const { return pos >= s.size(); }
    // Moves on only when the character matches, so a caller can try one form after another from
    // the same place.
    bool take(QChar c) {
        if (pos < s.size() && s[pos] == c) return ++pos, true;
        return false;
    }
    bool takeWord(QStringView w) {
        if (s.mid(pos).startsWith(w)) return pos += w.size(), true;
        return false;
    }
    QStringView rest() const { return s.mid(pos); }

    // A quoted text, as its UTF-8 bytes; control characters must be escaped. The characters
    // between escapes go out as UTF-8 a run at a time (a pair of surrogates is one character of
    // four bytes).
    std::optional<QByteArray> quoted(QString &error) {
        if (!take(u'"')) return error = QStringLiteral("a quoted text was expected"), std::nullopt;
        QByteArray out;
        // Start of the run of plain characters not yet copied to `out`; it is reset after each
        // escape.
        qsizetype plain = pos;
        auto takePlain = [&] { out += s.sliced(plain, pos - plain).toUtf8(); };
        while (pos < s.size()) {
            const QChar c = s[pos];
            if (c == u'"') {
                takePlain();
                ++pos;
                return out;
            }
            if (c != u'\\') {
                if (isControl(c.unicode()))
                    return error = QStringLiteral("a character that a text cannot hold"),
                           std::nullopt;
                ++pos;
                continue;
            }
            takePlain();
            // A backslash as the last character ends the loop and is reported as a text that is
            // not closed.
            if (++pos >= s.size()) break;
            const QChar e = s[pos++];
            if (e == u'0') {
                out += '\0';
            } else if (e == u'"' || e == u'\\') {
                out += char(e.unicode());
            } else if (e == u'x' && pos + 1 < s.size() && hexDigit(s[pos]) >= 0 &&
                       hexDigit(s[pos + 1]) >= 0) {
                // The escape stands for one raw byte, not a character: \xc3\xa9 yields two bytes,
                // which together are one UTF-8 character.
                out += char(hexDigit(s[pos]) * 16 + hexDigit(s[pos + 1]));
                pos += 2;
            } else {
                return error = QStringLiteral("an unknown escape in a text"), std::nullopt;
            }
            plain = pos;
        }
        return error = QStringLiteral("a text is not closed"), std::nullopt;
    }

    // Two-digit hex bytes separated by commas (possibly none).
    std::optional<QByteArray> hexBytes(QString &error) {
        QByteArray out;
        // No digits at all means empty data, as in "hex(3):". After a comma, though, another byte
        // must follow.
        if (atEnd()) return out;
        for (;;) {
            if (pos + 1 >= s.size() || hexDigit(s[pos]) < 0 || hexDigit(s[pos + 1]) < 0)
                return error = QStringLiteral("a byte in hex was expected"), std::nullopt;
            out += char(hexDigit(s[pos]) * 16 + hexDigit(s[pos + 1]));
            pos += 2;
            if (atEnd()) return out;
            if (!take(u','))
                return error = QStringLiteral("a comma was expected between bytes"), std::nullopt;
        }
    }

    // A decimal number up to 2^32 - 1.
    std::optional<uint32_t> number() {
        uint64_t v = 0;
        const qsizetype start = pos;
        // Ten digits cannot overflow 64 bits, so the range can be checked after the loop. An
        // eleventh digit stays unread and makes the caller's test for ')' fail.
        while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9' && pos - start < 10)
            v = v * 10 + (s[pos++].unicode() - '0');
        if (pos == start || v > 0xFFFFFFFFu) return std::nullopt;
        return uint32_t(v);
    }

  private:
    QStringView s;
    qsizetype pos = 0;
};

std::optional<QString> unescapePath(QStringView text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isControl(c.unicode())) return std::nullopt;
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The result may be any character up to U+00FF, a backslash included, so a path has to be
        // validated after unescaping and not before.
        out += QChar(char16_t(hi * 16 + lo));
        i += 2;
    }
    return out;
}
// The characters of the keys that creating `path` adds: the path and each of its prefixes
// that is not a key yet. The keys on a path always come with all their prefixes, so the
// ones missing are the longest, found by halving.
qsizetype newPathCharacters(const RegistryStore &store, const QString &path) {
    // The length of each prefix, shortest first. "HKEY_CURRENT_USER\A\B" gives 17, 19 and 21.
    QList<qsizetype> ends;
    for (qsizetype end = path.indexOf(u'\\'); end >= 0; end = path.indexOf(u'\\', end + 1))
        ends.append(end);
    ends.append(path.size());
    qsizetype lo = 0, hi = ends.size(); // ends[0, lo) are keys, ends[hi, size) are not
    while (lo < hi) {
        // Each probe folds and looks up a whole prefix, so testing them one by one would be costly
        // on deep paths. With just the root present, 19 is missing and 17 is found, which leaves
        // lo at 1 and a sum of 19 + 21 = 40.
        const qsizetype mid = (lo + hi) / 2;
        if (store.key(QStringView(path).left(ends[mid])))
            lo = mid + 1;
        else
            hi = mid;
    }
    qsizetype n = 0;
    for (qsizetype i = lo; i < ends.size(); ++i)
        n += ends[i];
    return n;
}
} // namespace

// The pointer leads into the vector of values: adding or removing a value may leave it dangling.
RegistryValue *RegistryKey::value(QStringView name) {
    const auto it = index_.constFind(name.toString().toCaseFolded());
    return it == index_.constEnd() ? nullptr : &values[size_t(*it)];
}

const RegistryValue *RegistryKey::value(QStringView name) const {
    return const_cast<RegistryKey *>(this)->value(name);
}

// An existing value keeps its place and its first spelling: setting "COUNT" over "Count" changes
// just the type and data.
void RegistryKey::setValue(const QString &name, uint32_t type, const QByteArray &data) {
    if (RegistryValue *v = value(name)) {
        v->type = type;
        v->data = data;
    } else {
        // The size before the append is the position of the new value, so this has to come before
        // push_back.
        index_.insert(name.toCaseFolded(), qsizetype(values.size()));
        values.push_back({name, type, data});
    }
}

bool RegistryKey::removeValue(QStringView name) {
    const auto it = index_.constFind(name.toString().toCaseFolded());
    if (it == index_.constEnd()) return false;
    // Every later value moves down by one, so the positions in the index are stale and it is
    // rebuilt from scratch.
    values.erase(values.begin() + *it);
    index_.clear();
    for (size_t i = 0; i < values.size(); ++i)
        index_.insert(values[i].name.toCaseFolded(), qsizetype(i));
    return true;
}

// Both roots exist from the start, so a lookup of a root succeeds even in an empty store.
RegistryStore::RegistryStore() {
    for (const QString &root : kRoots)
        keys[fold(root)].path = root;
}

// Map nodes do not move, so the returned pointer stays good while other keys are added.
RegistryKey *RegistryStore::key(QStringView path) {
    const auto it = keys.find(fold(path));
    return it == keys.end() ? nullptr : &it->second;
}

const RegistryKey *RegistryStore::key(QStringView path) const {
    return const_cast<RegistryStore *>(this)->key(path);
}

RegistryKey &RegistryStore::createKey(const QString &path) {
    RegistryKey *k = nullptr;
    qsizetype end = path.indexOf(u'\\');
    for (;;) {
        const QString prefix = end < 0 ? path : path.left(end);
        // Walks from the root down, and the subscript adds a missing prefix. An empty path marks a
        // slot just made; a key that was there keeps its spelling.
        RegistryKey &slot = keys[fold(prefix)];
        if (slot.path.isEmpty()) slot.path = prefix;
        k = &slot;
        if (end < 0) return *k;
        end = path.indexOf(u'\\', end + 1);
    }
}

bool RegistryStore::isValidPath(QStringView path, qsizetype maxDepth) {
    const qsizetype sep = path.indexOf(u'\\');
    const QStringView root = sep < 0 ? path : path.left(sep);
    bool known = false;
    for (const QString &r : kRoots)
        known = known || root.compare(r, Qt::CaseInsensitive) == 0;
    if (!known) return false;
    if (sep < 0) return true;
    const QStringView names = path.mid(sep + 1);
    // n separators part n + 1 names, so "A\B\C" has two and passes with a maxDepth of 3 but not of
    // 2.
    if (names.count(u'\\') >= maxDepth) return false;
    // Doubled and trailing backslashes show up here as empty names.
    for (QStringView name : names.split(u'\\'))
        if (name.isEmpty()) return false;
    return true;
}

// Counts UTF-16 units, not bytes. A new store already counts 34, 17 for each root.
qsizetype keyPathCharacters(const RegistryStore &store) {
    qsizetype n = 0;
    for (const auto &[folded, key] : store.keys)
        n += key.path.size();
    return n;
}

std::optional<RegistryStore> parseRegistryStore(QByteArrayView bytes, QString *errorOut,
                                                const RegistryStoreLimits &limits) {
    // Checked before decoding, so an oversized input costs no further memory.
    if (bytes.size() > limits.maxBytes) {
        if (errorOut) *errorOut = QStringLiteral("larger than %1 bytes").arg(limits.maxBytes);
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    int lineNo = 0;
    auto fail = [&](const QString &why) -> std::optional<RegistryStore> {
        if (errorOut) *errorOut = QStringLiteral("line %1: %2").arg(lineNo).arg(why);
        return std::nullopt;
    };
    // Must follow the conversion to QString above, which is when the decoding takes place. The
    // line number is still 0 in this message.
    if (decoder.hasError()) return fail(QStringLiteral("not UTF-8 text"));

    RegistryStore store;
    qsizetype pathCharacters = keyPathCharacters(store);
    RegistryKey *current = nullptr;
    QSet<QString> seenKeys;
    bool ended = false;
    // The pieces are views into `text`, which has to stay alive and unchanged throughout the loop.
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (QStringView line : lines) {
        ++lineNo;
        if (line.endsWith(u'\r')) line.chop(1);
        // The newline after the end line leaves an empty last piece, so blank lines must be
        // allowed here.
        if (ended) {
            if (!line.trimmed().isEmpty()) return fail(QStringLiteral("text after the end line"));
            continue;
        }
        if (lineNo == 1) {
            if (line != kHeader) return fail(QStringLiteral("not a registry store"));
            continue;
        }
        // Comment lines are dropped, not stored, so rewriting the store loses them.
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line == kEnd) {
            ended = true;
            continue;
        }
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) return fail(QStringLiteral("a key line without its ']'"));
            // The line holds at least two characters here, as one character cannot be both '[' and
            // ']', so the length is never negative.
            const std::optional<QString> path = unescapePath(line.mid(1, line.size() - 2));
            // Checked first without a depth limit, so that a malformed path and one that is merely
            // too deep get different messages.
            if (!path || !RegistryStore::isValidPath(*path, std::numeric_limits<qsizetype>::max()))
                return fail(QStringLiteral("not a key path"));
            if (!RegistryStore::isValidPath(*path, limits.maxDepth))
                return fail(QStringLiteral("a key path deeper than %1 names").arg(limits.maxDepth));
            const QString folded = RegistryStore::fold(*path);
            // Asking the store instead would be wrong: a deeper key listed earlier has already
            // created its parents, and those may still be listed once themselves.
            if (seenKeys.contains(folded)) return fail(QStringLiteral("a key listed twice"));
            seenKeys.insert(folded);
            // Has to run before createKey, after which no prefix would be missing. It also stops a
            // short file of deep paths from growing into a huge set of keys before they are made.
            pathCharacters += newPathCharacters(store, *path);
            if (pathCharacters > limits.maxBytes)
                return fail(QStringLiteral("its keys would be written larger than %1 bytes")
                                .arg(limits.maxBytes));
            current = &store.createKey(*path);
            // The listed spelling wins over one taken from a deeper key's path or from the
            // built-in root.
            current->path = *path;
            continue;
        }
        if (!current) return fail(QStringLiteral("a value before any key"));

        LineReader in(line);
        QString error;
        QString name;
        if (!in.take(u'@')) {
            const std::optional<QByteArray> n = in.quoted(error);
            if (!n) return fail(error);
            name = QString::fromUtf8(*n);
        }
        // setValue would silently overwrite the earlier value. "@" and an empty quoted name both
        // mean the default value, so they collide here too.
        if (current->value(name)) return fail(QStringLiteral("a value listed twice"));
        if (!in.take(u'=')) return fail(QStringLiteral("'=' was expected after the value name"));

        uint32_t type = 0;
        QByteArray data;
        if (in.takeWord(u"sz:")) {
            type = 1;
            const std::optional<QByteArray> d = in.quoted(error);
            if (!d) return fail(error);
            // Stored exactly as written: a closing NUL is there only if the text spells it as \0.
            data = *d;
        } else if (in.takeWord(u"dword:")) {
            type = 4;
            // rest() does not move the cursor, so the reader is replaced by an empty one below to
            // pass the check for trailing text.
            const QStringView digits = in.rest();
            if (digits.size() != 8) return fail(QStringLiteral("a dword needs 8 hex digits"));
            uint32_t v = 0;
            for (QChar c : digits) {
                if (hexDigit(c) < 0) return fail(QStringLiteral("a dword needs 8 hex digits"));
                v = v * 16 + uint32_t(hexDigit(c));
            }
            // Lowest byte first, whatever the machine's own byte order: 0000002a becomes 2a 00 00
            // 00.
            for (int i = 0; i < 4; ++i)
                data += char((v >> (8 * i)) & 0xFF);
            in = LineReader(u"");
        } else if (in.takeWord(u"hex(")) {
            // Any type may be given this way: "hex(4):2a,00,00,00" reads the same as
            // "dword:0000002a" and is written back in the dword form.
            const std::optional<uint32_t> t = in.number();
            if (!t || !in.take(u')') || !in.take(u':'))
                return fail(QStringLiteral("a value type was expected"));
            type = *t;
            const std::optional<QByteArray> d = in.hexBytes(error);
            if (!d) return fail(error);
            data = *d;
        } else {
            return fail(QStringLiteral("a value type was expected"));
        }
        if (!in.atEnd()) return fail(QStringLiteral("text after the value"));
        current->setValue(name, type, data);
    }
    if (!ended) return fail(QStringLiteral("the end line is missing (the file is cut off)"));
    return store;
}

// The size is not limited here; a caller has to compare the result with the limit before saving
// it.
QByteArray serializeRegistryStore(const RegistryStore &store) {
    QString out = kHeader + u'\n';
    for (const auto &[folded, key] : store.keys) {
        out += u'[' + escapePath(key.path) + QStringLiteral("]\n");
        for (const RegistryValue &v : key.values) {
            out += v.name.isEmpty() ? QStringLiteral("@") : quoteBytes(v.name.toUtf8());
            out += u'=';
            if (v.type == 1) {
                out += QStringLiteral("sz:") + quoteBytes(v.data);
            } else if (v.type == 4 && v.data.size() == 4) {
                // Rebuilds the number from the highest byte down, the reverse of the parser's
                // split. A type 4 value of any other length takes the hex form below, so its bytes
                // are not lost.
                uint32_t d = 0;
                for (int i = 3; i >= 0; --i)
                    d = d * 256 + static_cast<unsigned char>(v.data[i]);
                out += QStringLiteral("dword:%1").arg(d, 8, 16, QChar(u'0'));
            } else {
                out += QStringLiteral("hex(%1):").arg(v.type);
                for (qsizetype i = 0; i < v.data.size(); ++i) {
                    if (i) out += u',';
                    appendHex(out, static_cast<unsigned char>(v.data[i]));
                }
            }
            out += u'\n';
        }
    }
    // Must stay last: the parser takes a text without this line for a cut-off file and rejects it.
    out += kEnd + u'\n';
    return out.toUtf8();
}
