#include "service/api/IndentedJson.h"

#include <QCborValue>
#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace {

constexpr char Hex[] = "0123456789abcdef";

class Writer
{
public:
    explicit Writer(QByteArray &out) : m_out(out) {}

    void object(const QJsonObject &o, int depth)
    {
        m_out.append("{\n", 2);
        bool first = true;
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            if (!first)
                m_out.append(",\n", 2);
            first = false;
            indent(depth + 1);
            text(it.key());
            m_out.append(": ", 2);
            value(it.value(), depth + 1);
        }
        close('}', first, depth);
    }

private:
    void array(const QJsonArray &a, int depth)
    {
        m_out.append("[\n", 2);
        bool first = true;
        for (const QJsonValue &v : a) {
            if (!first)
                m_out.append(",\n", 2);
            first = false;
            indent(depth + 1);
            value(v, depth + 1);
        }
        close(']', first, depth);
    }

    void close(char bracket, bool empty, int depth)
    {
        if (!empty)
            m_out.append('\n');
        indent(depth);
        m_out.append(bracket);
    }

    void indent(int depth) { m_out.append(qsizetype(4) * depth, ' '); }

    void value(const QJsonValue &v, int depth)
    {
        switch (v.type()) {
        case QJsonValue::String:
            text(v.toString());
            break;
        case QJsonValue::Object:
            object(v.toObject(), depth);
            break;
        case QJsonValue::Array:
            array(v.toArray(), depth);
            break;
        case QJsonValue::Bool:
            m_out.append(v.toBool() ? "true" : "false");
            break;
        case QJsonValue::Double:
            number(v);
            break;
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            m_out.append("null", 4);
            break;
        }
    }

    void number(const QJsonValue &v)
    {
        // A whole number is held as an integer and written as one; a double in its shortest form.
        const QCborValue held = QCborValue::fromJsonValue(v);
        if (held.isInteger()) {
            m_out.append(QByteArray::number(held.toInteger()));
            return;
        }
        const double d = held.toDouble();
        if (std::isfinite(d))
            m_out.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
        else
            m_out.append("null", 4);
    }

    void escape(char16_t u)
    {
        const char b[6] = {'\\', 'u', Hex[u >> 12], Hex[(u >> 8) & 0xf], Hex[(u >> 4) & 0xf], Hex[u & 0xf]};
        m_out.append(b, 6);
    }

    void text(QStringView s)
    {
        m_out.append('"');
        const char16_t *p = s.utf16();
        const char16_t *const end = p + s.size();
        while (p < end) {
            // Runs of plain ASCII go in at once.
            const char16_t *run = p;
            while (p < end && *p >= 0x20 && *p < 0x80 && *p != u'"' && *p != u'\\')
                ++p;
            if (p > run) {
                const qsizetype at = m_out.size();
                m_out.resize(at + (p - run));
                char *dst = m_out.data() + at;
                for (const char16_t *c = run; c < p; ++c)
                    *dst++ = char(*c);
            }
            if (p == end)
                break;
            const char16_t u = *p++;
            if (u < 0x80) {
                char e = 0;
                switch (u) {
                case u'"':
                    e = '"';
                    break;
                case u'\\':
                    e = '\\';
                    break;
                case u'\b':
                    e = 'b';
                    break;
                case u'\f':
                    e = 'f';
                    break;
                case u'\n':
                    e = 'n';
                    break;
                case u'\r':
                    e = 'r';
                    break;
                case u'\t':
                    e = 't';
                    break;
                default:
                    break;
                }
                if (e) {
                    const char b[2] = {'\\', e};
                    m_out.append(b, 2);
                } else {
                    escape(u);
                }
            } else if (u < 0x800) {
                const char b[2] = {char(0xc0 | (u >> 6)), char(0x80 | (u & 0x3f))};
                m_out.append(b, 2);
            } else if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
                const char32_t c = QChar::surrogateToUcs4(u, *p++);
                const char b[4] = {char(0xf0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3f)),
                                   char(0x80 | ((c >> 6) & 0x3f)), char(0x80 | (c & 0x3f))};
                m_out.append(b, 4);
            } else if (QChar::isSurrogate(u)) {
                // Half a pair is no UTF-8: it goes as an escape.
                escape(u);
            } else {
                const char b[3] = {char(0xe0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3f)),
                                   char(0x80 | (u & 0x3f))};
                m_out.append(b, 3);
            }
        }
        m_out.append('"');
    }

    QByteArray &m_out;
};

} // namespace

QByteArray IndentedJson::write(const QJsonObject &object)
{
    QByteArray out;
    out.reserve(4096);
    Writer(out).object(object, 0);
    out.append('\n');
    return out;
}
