#pragma once
// A progress bar as the program's windows use it: Min, Max and Position as
// plain values, and a running ("busy") style instead of a position.
//
//   Min 0, Max 0, Position 0      an empty bar (never Qt's busy bar)
//   Min 0, Max 200, Position 50   a quarter full
//   Running true                  the bar runs, whatever the position
//
// No percentage text is drawn.

#include <QProgressBar>

class TProgressBar : public QProgressBar {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(bool Running READ Running WRITE SetRunning)
public:
    explicit TProgressBar(QWidget* parent = nullptr);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    bool Running() const { return m_running; }
    void SetMin(int value);
    void SetMax(int value);
    void SetPosition(int value);
    void SetRunning(bool value);

private:
    void Apply();

    int m_min = 0;
    int m_max = 0;
    int m_position = 0;
    bool m_running = false;
};
