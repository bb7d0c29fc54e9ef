#include "Framework/ProgressBar.h"

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
    Apply();
}

void TProgressBar::SetMin(int value)
{
    m_min = value;
    Apply();
}

void TProgressBar::SetMax(int value)
{
    m_max = value;
    Apply();
}

void TProgressBar::SetPosition(int value)
{
    m_position = value;
    Apply();
}

void TProgressBar::SetRunning(bool value)
{
    m_running = value;
    Apply();
}

void TProgressBar::Apply()
{
    if (m_running) {
        // Qt draws a bar without a range as running.
        setRange(0, 0);
        return;
    }
    // An empty range would be drawn as running too: show it as an empty bar.
    if (m_max > m_min) {
        setRange(m_min, m_max);
        setValue(qBound(m_min, m_position, m_max));
    } else {
        setRange(m_min, m_min + 1);
        setValue(m_min);
    }
}
