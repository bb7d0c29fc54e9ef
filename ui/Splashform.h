#pragma once
// The start picture: a borderless window showing "start.bmp" (a picture of
// the main window taken at the previous close) where the main window will
// appear, until the main window's first timer tick closes it.

#include <QWidget>

class QLabel;

class TSplashform : public QWidget {
    Q_OBJECT
public:
    explicit TSplashform(QWidget* parent = nullptr);

    // Loads the picture and takes its size; false leaves the form as it was.
    bool LoadImage(const QString& fileName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_image = nullptr;
};
