#pragma once

#include "forms/FormDialog.h"

// "Tentang Program": the title, the icon and the description; closing
// fades the window out.
class TfrmAbout : public TfrmDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr, const QIcon &icon = QIcon());
    // Steps of the fade (51 steps of 5 down from 255) and their pause.
    static constexpr int FadeStep = 5;
    static constexpr int FadePauseMs = 15;
    int fadeSteps() const { return m_fadeSteps; }

protected:
    void done(int result) override;

private:
    void fadeOut();
    bool m_fading = false;
    int m_fadeSteps = 0;
};

// Shows the About box modally.
void ShowAbout(QWidget *parent = nullptr, const QIcon &icon = QIcon());
