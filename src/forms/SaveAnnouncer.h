#pragma once

#include <QObject>

// Tells the open windows that a document was saved (a receipt, an opening
// balance, a deposit): a list showing figures that the save changed (the
// goods' stock, a partner's deposit total) reads them again instead of
// showing the old ones until the user refreshes it by hand.
class TSaveAnnouncer : public QObject
{
    Q_OBJECT
public:
    static TSaveAnnouncer &instance();

    // Called once a save has committed.
    static void announce();

signals:
    void saved();

private:
    using QObject::QObject;
};
