#pragma once

#include "units/KxConnection.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QToolButton;

// The "ssl" setting of a connection in a database dialog: off, required,
// or verified against a CA file, with the file chosen beside it. Both
// database dialogs (main and accounting) use it.
class TSslSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TSslSettingsWidget(QWidget *parent = nullptr);

    QComboBox *cmbSsl;
    QLineEdit *edtSslCa;
    QToolButton *btnSslCa;

    TKxTls tls() const;
    void setTls(const TKxTls &tls);

signals:
    void changed();

private:
    void updateState();
};
