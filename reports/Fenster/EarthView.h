#pragma once
// The scene of the globe "Erde" on OpenGL: the Earth with its day and night
// pictures blended by the sunlight, the Moon circling it once in 29.5 turns
// of the Earth, the halo of air (TAtmosphaere), the routes as arcs and the
// sky: stars as points whose size and light follow their magnitude and whose
// colour follows their colour index, over the constellation lines.
//
//   pinch from 100 to 200 pixels apart: the camera 1.05 ^ (100 / 30) nearer
//   one finger dragged 50 pixels right: 5 degrees turn (the most a frame)
//
// The left mouse button or one finger turns the camera round the Earth, the
// right button, the wheel and two fingers pinching move it nearer or
// farther (a touch gesture's first event only takes its position or the
// distance of the fingers); a click or touch names the airport there: a
// route airport within about 127 km at once, otherwise the nearest airport
// of the common database, searched on a thread of its own (TFindAirport).
//
//   Schritt(0.05) with TimeMultiplier 243 (track bar 5): the Earth turns
//   12.15 degrees, with 1 (track bar 0) 0.05 degrees.
//
// Frames are drawn at a steady 30 per second while the Earth turns, the
// camera moves or the stars fade, and only while the window can be seen.
//
// Needs a real OpenGL context: the offscreen platform has none.

#include "core/Sternkatalog.h"
#include "reports/EarthViewModel.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPoint>

#include <memory>
#include <vector>

class QLabel;
class QOpenGLBuffer;
class QOpenGLShaderProgram;
class QOpenGLTexture;
class QTimer;
class QTouchEvent;

enum class TRenderState { rdDay, rdNight, rdBoth };

class TEarthView : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT
public:
    explicit TEarthView(TEarthViewModel* aViewModel, QWidget* parent = nullptr);
    ~TEarthView() override;

    // Day and night picture; an empty picture leaves a plain coloured Earth.
    void SetTexturen(const QImage& aTag, const QImage& aNacht);
    void SetRenderState(TRenderState aState);
    TRenderState RenderState() const { return m_renderState; }
    void SetRoutenFarben(const QColor& aKurz, const QColor& aLang);
    // After the view model's routes changed.
    void RoutenGeaendert();
    void SetKonstellationen(std::vector<TSternLinie> aLinien);
    // The stars of the sky; none leaves it black.
    void SetSterne(const std::vector<TStern>& aSterne);
    int SterneAnzahl() const { return m_sternAnzahl; }
    // Fades the constellation lines in or out.
    void SetSterneSichtbar(bool aSichtbar);

    double timeMultiplier = 1;
    // The speed of the Earth; a turning Earth is drawn frame after frame.
    void SetTimeMultiplier(double aWert);
    float constellationsAlpha = 0;
    double ErdWinkel() const { return m_erdWinkel; }
    // -lon puts that longitude in front of the start camera.
    void SetErdWinkel(double aWinkel) { m_erdWinkel = aWinkel; update(); }
    double MondWinkel() const { return m_mondWinkel; }
    // Where the camera controller stands: distance from the Earth's centre,
    // turn round the axis and pitch (degrees).
    double KameraDistanz() const { return m_distanz; }
    double KameraTurn() const { return m_turn; }
    double KameraPitch() const { return m_pitch; }
    // The turn still to be applied by the next Schritt.
    QPoint OffeneDrehung() const { return QPoint(dmx, dmy); }

    // One frame's worth of animation, t seconds (at most 0.05).
    void Schritt(double t);
    // The point of the Earth's surface (Earth coordinates) under a pixel;
    // false when the ray misses the Earth.
    bool Treffer(const QPoint& aPixel, QVector3D& aPunkt) const;
    // The pixel where a point of the Earth's surface appears now.
    QPoint Pixel(const QVector3D& aPunkt) const;
    // What a click at the pixel does.
    void Klick(const QPoint& aPixel);
    // Shows the airport text and puts the marker at the point.
    void ShowAirport(const QString& aText, double lon, double lat);
    QLabel* AirportLabel() const { return m_airportLabel; }
    bool MarkerSichtbar() const { return m_markerSichtbar; }
    // How many searches of the common database a click has started.
    int Suchen() const { return m_suchen; }
    // The first frame was drawn.
    bool Gezeichnet() const { return m_gezeichnet; }

Q_SIGNALS:
    // The text of the click label.
    void KlickText(const QString& aText);
    void ErstesBild();

protected:
    bool event(QEvent* e) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AirportGefunden(const QString& aCode, double aLat, double aLon);
    void Tick();
    // Whether the next frame would differ from the last: the Earth turns,
    // the camera has not reached its place, the stars fade.
    bool Bewegt() const;
    // Whether the window can be seen at all (shown, not minimised, exposed).
    bool Sichtbar() const;
    // Starts the frames when something moves where it can be seen.
    void Anstossen();
    QMatrix4x4 Projektion() const;
    QMatrix4x4 Ansicht() const;
    QMatrix4x4 ErdModell() const;
    QVector3D KameraPos() const;
    QVector3D ControllerPos() const;
    void ZeichneStrom(QOpenGLShaderProgram& p, GLenum mode, const std::vector<float>& daten, int komponenten,
                      int farbKomponenten);
    void ZeichneKugel(const QMatrix4x4& mvp, const QMatrix4x4& modell, QOpenGLTexture* tag, QOpenGLTexture* nacht,
                      int modus);
    void ZeichneRouten(const QMatrix4x4& mvp);
    void ZeichneAtmosphaere(const QMatrix4x4& vp);
    void ZeichneKonstellationen(const QMatrix4x4& vp);
    void ZeichneSterne(const QMatrix4x4& vp);
    void Beruehrung(QTouchEvent* e);
    // The camera distance times the factor, never nearer than 0.6 and not
    // nearer at all once within 0.9.
    void Zoome(double aFaktor);

    TEarthViewModel* m_vm;
    TRenderState m_renderState = TRenderState::rdBoth;
    QImage m_tagBild, m_nachtBild, m_mondBild;
    std::unique_ptr<QOpenGLTexture> m_tag, m_nacht, m_mond;
    std::unique_ptr<QOpenGLShaderProgram> m_erdShader, m_linienShader, m_farbShader, m_sternShader;
    std::unique_ptr<QOpenGLBuffer> m_kugel, m_strom;
    int m_kugelPunkte = 0;
    bool m_texturenNeu = false;
    bool m_glBereit = false;
    bool m_gezeichnet = false;
    QColor m_kurz, m_lang;
    std::vector<std::vector<float>> m_routenLinien;   // per route: x y z ... of the spline
    std::vector<int> m_routenBreite;
    std::vector<bool> m_routenLang;
    std::vector<TSternLinie> m_konstellationen;
    float m_konstAlpha = 0;
    std::vector<float> m_sterne;   // per star: x y z, r g b a, point size
    int m_sternAnzahl = 0;

    // The camera controller: angles round the Earth and distance; the
    // viewing camera follows it smoothly.
    double m_turn = 0, m_pitch = 10, m_distanz = 3;
    double m_kamTurn = 0, m_kamPitch = 10, m_kamDistanz = 3;
    double m_brennweite = 80;
    double m_erdWinkel = -150;
    double m_mondWinkel = 0;
    double cameraTimeSteps = 0;
    int mx = 0, my = 0, dmx = 0, dmy = 0;
    // The touch gesture under way: one finger turns, two zoom.
    int m_finger = 0;
    QPointF m_lastPosition;
    double m_lastDistance = 0;
    QVector3D m_marker;
    bool m_markerSichtbar = false;
    double m_markerRadius = 0.002;
    int m_suchen = 0;
    QLabel* m_airportLabel = nullptr;
    // The frames: a steady rate while something moves where it can be
    // seen, none otherwise (a redraw every 20 ms kept a core busy).
    QTimer* m_timer = nullptr;
    QObject* m_beobachtet = nullptr;   // the window whose state and exposure are watched
    QElapsedTimer m_uhr;
};

// The Moon's picture, made by the program: grey highlands, dark maria and
// craters, the same every time.
QImage MondTextur(int aBreite = 512, int aHoehe = 256);
