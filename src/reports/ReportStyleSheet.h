#pragma once

#include "reports/ReportTextStyle.h"

#include <QHash>
#include <QString>
#include <vector>

// Named text styles: those of the style file beside the templates
// ("style.fs3"), then those of the template itself, which win.
class ReportStyleSheet
{
public:
    void add(const ReportTextStyle &style);
    void add(const std::vector<ReportTextStyle> &styles);
    // Case-insensitive; nullptr for an unknown name.
    const ReportTextStyle *find(const QString &name) const;
    int count() const { return int(m_styles.size()); }
    bool isEmpty() const { return m_styles.isEmpty(); }

    // Reads a style file; a missing file gives an empty sheet, an unreadable
    // one raises EProgramError.
    static ReportStyleSheet readFile(const QString &path);
    static ReportStyleSheet read(const QString &xml);
    // The style built from a <style> element's attributes.
    static ReportTextStyle styleFrom(const ReportAttributes &attributes);

private:
    QHash<QString, ReportTextStyle> m_styles;
};
