#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// A settings file of sections and key=value lines, read and written as
// bytes: values are kept exactly (the scrambled password is not text),
// unknown sections and keys survive a rewrite in their order, and lines
// end with CR LF. Key and section names compare without regard to case.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    // Reads the file; a missing file gives an empty set.
    bool load();
    // Writes under a temporary name and renames; mode 0600 (it holds
    // credentials). Returns false with the reason in error.
    bool save(QString *error = nullptr) const;

    bool exists() const;
    bool hasKey(const QByteArray &section, const QByteArray &key) const;
    QByteArray value(const QByteArray &section, const QByteArray &key, const QByteArray &fallback = {}) const;
    QString text(const QByteArray &section, const QByteArray &key, const QString &fallback = {}) const;
    void setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value);
    void setText(const QByteArray &section, const QByteArray &key, const QString &value);
    QByteArray bytes() const;

private:
    struct Section
    {
        QByteArray name;
        std::vector<std::pair<QByteArray, QByteArray>> entries;
    };
    Section *find(const QByteArray &name);
    const Section *find(const QByteArray &name) const;

    QString m_path;
    std::vector<Section> m_sections;
};

// Each byte replaced by its complement (255 - byte); applied twice it
// gives the bytes back.
QByteArray ScrambleBytes(const QByteArray &bytes);
QString ScrambleText(const QString &text);
