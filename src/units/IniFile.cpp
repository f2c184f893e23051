/*
 * Keeps a settings file in memory as an ordered list of sections, each an ordered list of
 * key/value byte pairs, tied to one path. load fills the list, the value and text methods read it,
 * and the setValue and setText methods change it. bytes and save turn the list back into CRLF
 * text. Section and key lookups compare case-insensitively and take the first match.
 */
#include "units/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

IniFile::IniFile(const QString &path)
    : m_path(path)
{
}

bool IniFile::exists() const
{
    return QFileInfo::exists(m_path);
}

bool IniFile::load()
{
    // The list is cleared first, so a file that cannot be opened leaves an empty set and returns
    // false.
    m_sections.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    Section *current = nullptr;
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        // Blank lines and ';' lines are not kept, so a later save writes the file without them.
        if (trimmed.isEmpty() || trimmed.startsWith(';'))
            continue;
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            const QByteArray name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            // A section name seen again, in any letter case, continues the earlier section instead
            // of starting a new one.
            current = find(name);
            if (!current) {
                m_sections.push_back({name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // Lines before any section header and lines without '=' are dropped. Only the first '='
        // splits the line, and only the key is trimmed.
        if (eq < 0 || !current)
            continue;
        // The value is kept byte for byte: a scrambled password may hold
        // bytes that look like blanks.
        current->entries.emplace_back(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return true;
}

QByteArray IniFile::bytes() const
{
    QByteArray out;
    bool first = true;
    for (const Section &section : m_sections) {
        if (!first)
            out += "\r\n";
        first = false;
        out += '[' + section.name + "]\r\n";
        for (const auto &[key, value] : section.entries)
            out += key + '=' + value + "\r\n";
    }
    return out;
}

bool IniFile::save(QString *error) const
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Permissions are set through the open save file, then again on the final path after commit
    // puts the file in place.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

IniFile::Section *IniFile::find(const QByteArray &name)
{
    for (Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::find(const QByteArray &name) const
{
    for (const Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

bool IniFile::hasKey(const QByteArray &section, const QByteArray &key) const
{
    if (const Section *s = find(section))
        for (const auto &entry : s->entries)
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QByteArray IniFile::value(const QByteArray &section, const QByteArray &key, const QByteArray &fallback) const
{
    if (const Section *s = find(section))
        for (const auto &entry : s->entries)
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
                return entry.second;
    return fallback;
}

QString IniFile::text(const QByteArray &section, const QByteArray &key, const QString &fallback) const
{
    // hasKey is checked first, so a key present with an empty value gives an empty string, not the
    // fallback.
    if (!hasKey(section, key))
        return fallback;
    return QString::fromUtf8(value(section, key));
}

void IniFile::setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    Section *s = find(section);
    if (!s) {
        // Appending may move earlier sections within the vector, so no Section pointer can be held
        // across setValue.
        m_sections.push_back({section, {}});
        s = &m_sections.back();
    }
    for (auto &entry : s->entries) {
        // An existing key keeps its stored spelling and position; only its value is replaced.
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    s->entries.emplace_back(key, value);
}

void IniFile::setText(const QByteArray &section, const QByteArray &key, const QString &value)
{
    setValue(section, key, value.toUtf8());
}

QByteArray ScrambleBytes(const QByteArray &bytes)
{
    QByteArray out = bytes;
    for (char &c : out)
        c = char(255 - static_cast<unsigned char>(c));
    return out;
}

QString ScrambleText(const QString &text)
{
    // Text form: each character of the Latin-1 range complemented.
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() < 256)
            c = QChar(255 - c.unicode());
    return out;
}
