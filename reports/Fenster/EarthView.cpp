/*
 * Draws an OpenGL globe that turns under a fixed sun, with route arcs, a click marker, a
 * procedurally painted Moon, an atmosphere overlay, and stars with constellation lines on a sky
 * sphere that does not turn with the Earth. Input only writes targets: the drag deltas dmx and
 * dmy, m_distanz and m_brennweite. Schritt advances the rotations and eases the camera toward
 * those targets, driven by a 30 fps timer. Anstossen starts the timer only when the GL is ready,
 * the view is visible and something moves, and Tick stops it once all is at rest or hidden. Clicks
 * and touches ray-cast onto the globe and name an airport, first from the view model's flights and
 * otherwise through an asynchronous search. GL objects are made in initializeGL, day and night
 * textures are rebuilt in paintGL after SetTexturen, and everything is freed in the destructor
 * with the context current.
 */
#include "reports/Fenster/EarthView.h"

#include "core/Airport.h"
#include "core/DateTime.h"
#include "core/Ort.h"
#include "reports/Atmosphaere.h"
#include "reports/FindAirport.h"

#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLBuffer>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QPainter>
#include <QRandomGenerator>
#include <QLineF>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// A 32 × 64 latitude/longitude grid, two triangles per cell.
constexpr int KugelZeilen = 32;
constexpr int KugelSpalten = 64;
// Units where the globe's radius is 0.5; the unit sphere is scaled by Mondradius/0.5 when the Moon
// is drawn.
constexpr double Mondabstand = 5;
constexpr double Mondradius = 0.5 * 0.273;

// The sun stands still; the Earth turns under it.
const QVector3D Sonne = QVector3D(-0.8f, 0.25f, -1.0f).normalized();

// The normal goes through the model's normal matrix so the lighting compares it with Sonne in
// world space, not in the turning Earth's frame.
const char* const KugelVertex = R"(
attribute vec3 aPos;
attribute vec2 aUv;
uniform mat4 uMvp;
uniform mat3 uNormal;
varying vec2 vUv;
varying vec3 vN;
void main() {
    vUv = aUv;
    vN = uNormal * aPos;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Modus 0 day and night blended by the sunlight, 1 day, 2 night, 3 lit by
// the sun only (the Moon), 4 the red marker.
const char* const KugelFragment = R"(
uniform sampler2D uTag;
uniform sampler2D uNacht;
uniform vec3 uSonne;
uniform int uModus;
uniform float uMitTextur;
varying vec2 vUv;
varying vec3 vN;
void main() {
    vec3 n = normalize(vN);
    float licht = dot(n, uSonne);
    vec3 tag = vec3(0.16, 0.32, 0.72);
    vec3 nacht = vec3(0.02, 0.03, 0.08);
    if (uMitTextur > 0.5) {
        tag = pow(texture2D(uTag, vUv).rgb, vec3(1.0 / 1.5));
        nacht = texture2D(uNacht, vUv).rgb;
    }
    vec3 c;
    if (uModus == 1)
        c = tag;
    else if (uModus == 2)
        c = nacht;
    else if (uModus == 3)
        c = tag * clamp(licht * 1.2 + 0.05, 0.04, 1.0);
    else if (uModus == 4)
        c = vec3(1.0, 0.15, 0.1);
    else
        c = mix(nacht, tag * clamp(licht + 0.35, 0.0, 1.0), smoothstep(-0.12, 0.12, licht));
    gl_FragColor = vec4(c, 1.0);
}
)";

// One colour per draw, set through uFarbe; used for routes and constellation lines.
const char* const LinienVertex = R"(
attribute vec3 aPos;
uniform mat4 uMvp;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

const char* const LinienFragment = R"(
uniform vec4 uFarbe;
void main() {
    gl_FragColor = uFarbe;
}
)";

// A colour per vertex, with alpha, for the atmosphere triangles.
const char* const FarbVertex = R"(
attribute vec3 aPos;
attribute vec4 aFarbe;
uniform mat4 uMvp;
varying vec4 vFarbe;
void main() {
    vFarbe = aFarbe;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

const char* const FarbFragment = R"(
varying vec4 vFarbe;
void main() {
    gl_FragColor = vFarbe;
}
)";

// The stars: points of their own size and colour.
const char* const SternVertex = R"(
attribute vec3 aPos;
attribute vec4 aFarbe;
attribute float aGroesse;
uniform mat4 uMvp;
varying vec4 vFarbe;
void main() {
    vFarbe = aFarbe;
    gl_PointSize = aGroesse;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Desktop OpenGL takes gl_PointSize only when this is on; OpenGL ES always.
constexpr GLenum ProgrammPunktgroesse = 0x8642;

// The sky sphere's radius: far beyond the Moon, within the far plane.
constexpr float Himmelsradius = 100;

// The colour of a star from its colour index B-V: blue-white for hot stars
// through white and yellow to the orange-red of cool ones.
QVector3D SternFarbe(double bv)
{
    // One colour stop at a B-V value; stops must ascend in BV for the search below.
    struct TStufe {
        double BV;
        QVector3D Farbe;
    };
    static const TStufe stufen[] = {{-0.4, {0.62f, 0.72f, 1.f}},
                                    {0.0, {0.85f, 0.9f, 1.f}},
                                    {0.4, {1.f, 1.f, 0.97f}},
                                    {0.8, {1.f, 0.9f, 0.72f}},
                                    {1.4, {1.f, 0.74f, 0.5f}},
                                    {2.0, {1.f, 0.58f, 0.4f}}};
    // Linear blend between neighbouring stops: B-V 0.6 lies halfway between 0.4 and 0.8, giving
    // (1, 0.95, 0.845); values past 2.0 take the last stop.
    if (bv <= stufen[0].BV)
        return stufen[0].Farbe;
    for (size_t i = 1; i < std::size(stufen); ++i)
        if (bv <= stufen[i].BV) {
            const auto t = float((bv - stufen[i - 1].BV) / (stufen[i].BV - stufen[i - 1].BV));
            return stufen[i - 1].Farbe * (1 - t) + stufen[i].Farbe * t;
        }
    return std::end(stufen)[-1].Farbe;
}

// Both stages are compiled from source and linked into one program that the caller owns.
std::unique_ptr<QOpenGLShaderProgram> Programm(const char* vertex, const char* fragment)
{
    auto p = std::make_unique<QOpenGLShaderProgram>();
    p->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex);
    p->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment);
    p->link();
    return p;
}

// A null image yields no texture, and ZeichneKugel then falls back to its flat colours; longitude
// repeats across the seam while latitude clamps at the poles.
std::unique_ptr<QOpenGLTexture> Textur(const QImage& bild)
{
    if (bild.isNull())
        return nullptr;
    auto t = std::make_unique<QOpenGLTexture>(bild.convertToFormat(QImage::Format_RGBA8888));
    t->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
    t->setMagnificationFilter(QOpenGLTexture::Linear);
    t->setWrapMode(QOpenGLTexture::DirectionS, QOpenGLTexture::Repeat);
    t->setWrapMode(QOpenGLTexture::DirectionT, QOpenGLTexture::ClampToEdge);
    return t;
}

}   // namespace

// Seed 29 makes the same Moon on every run.
QImage MondTextur(int aBreite, int aHoehe)
{
    QImage bild(aBreite, aHoehe, QImage::Format_RGB32);
    QRandomGenerator zufall(29);
    bild.fill(QColor(150, 150, 146));
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Maria: large dark patches, mostly on one half like the near side.
    for (int i = 0; i < 14; ++i) {
        // Patch centres lie in the middle half of both axes.
        const double x = aBreite * (0.25 + 0.5 * zufall.generateDouble());
        const double y = aHoehe * (0.25 + 0.5 * zufall.generateDouble());
        const double r = aHoehe * (0.05 + 0.12 * zufall.generateDouble());
        p.setBrush(QColor(92, 92, 96, 150));
        p.drawEllipse(QPointF(x, y), r * 1.3, r);
    }
    // Craters: a dark floor and a light rim.
    for (int i = 0; i < 220; ++i) {
        const double x = aBreite * zufall.generateDouble();
        const double y = aHoehe * (0.05 + 0.9 * zufall.generateDouble());
        // Cubing the random value makes most craters small: at 0.5 the radius is 1.5 px plus 0.125
        // × 6% of the height.
        const double r = 1.5 + std::pow(zufall.generateDouble(), 3) * aHoehe * 0.06;
        p.setBrush(QColor(205, 205, 200, 120));
        // The light rim is drawn first, offset up-left, and the dark floor over it, leaving a lit
        // crescent on the upper left.
        p.drawEllipse(QPointF(x - r * 0.15, y - r * 0.15), r * 1.1, r * 1.1);
        p.setBrush(QColor(105, 105, 102, 160));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    p.end();
    return bild;
}

TEarthView::TEarthView(TEarthViewModel* aViewModel, QWidget* parent)
    : QOpenGLWidget(parent), m_vm(aViewModel), m_kurz(192, 220, 192), m_lang(166, 202, 240)
{
    // Move events then arrive only while a button is held, which is all mouseMoveEvent uses.
    setMouseTracking(false);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMinimumSize(200, 200);
    m_mondBild = MondTextur();
    m_airportLabel = new QLabel(this);
    m_airportLabel->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 150); padding: 3px; }"));
    m_airportLabel->hide();
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Bildtakt"));
    m_timer->setTimerType(Qt::PreciseTimer);
    // About 30 frames per second.
    m_timer->setInterval(1000 / 30);
    connect(m_timer, &QTimer::timeout, this, &TEarthView::Tick);
    // Builds the route geometry from the view model at once, before any GL exists.
    RoutenGeaendert();
}

TEarthView::~TEarthView()
{
    // GL objects must be deleted with their context current.
    makeCurrent();
    m_tag.reset();
    m_nacht.reset();
    m_mond.reset();
    m_kugel.reset();
    m_strom.reset();
    m_erdShader.reset();
    m_linienShader.reset();
    m_farbShader.reset();
    m_sternShader.reset();
    doneCurrent();
}

void TEarthView::SetTexturen(const QImage& aTag, const QImage& aNacht)
{
    // Only stored here; paintGL uploads them, where the context is current.
    m_tagBild = aTag;
    m_nachtBild = aNacht;
    m_texturenNeu = true;
    update();
}

void TEarthView::SetRenderState(TRenderState aState)
{
    m_renderState = aState;
    update();
}

void TEarthView::SetRoutenFarben(const QColor& aKurz, const QColor& aLang)
{
    m_kurz = aKurz;
    m_lang = aLang;
    update();
}

void TEarthView::RoutenGeaendert()
{
    m_routenLinien.clear();
    m_routenBreite.clear();
    m_routenLang.clear();
    // The three vectors stay parallel: index i of each belongs to route i, with the arc flattened
    // to x, y, z floats.
    for (const TEarthRoute& r : m_vm->Routen()) {
        std::vector<float> linie;
        for (const QVector3D& p : TEarthViewModel::Bogen(r))
            linie.insert(linie.end(), {p.x(), p.y(), p.z()});
        m_routenLinien.push_back(std::move(linie));
        m_routenBreite.push_back(r.Breite);
        m_routenLang.push_back(r.Distanz > TEarthViewModel::LangstreckeAb);
    }
    update();
}

void TEarthView::SetKonstellationen(std::vector<TSternLinie> aLinien)
{
    m_konstellationen = std::move(aLinien);
    update();
}

void TEarthView::SetSterne(const std::vector<TStern>& aSterne)
{
    // A star of magnitude -1.5 gets 5 pixels and full light, one of 6.5 a
    // single dimmer pixel.
    m_sterne.clear();
    // Eight floats per star: position 3, colour 3, brightness as alpha, point size.
    m_sterne.reserve(aSterne.size() * 8);
    for (const TStern& s : aSterne) {
        const QVector3D p = HimmelsPos(s.RA, s.Dec) * Himmelsradius;
        const QVector3D f = SternFarbe(s.BV);
        // A star of magnitude 2 gets brightness 1.0 (clamped from 1.25) and size 3.25 px.
        const auto hell = float(std::clamp(0.5 + (6.5 - s.Mag) / 6, 0.5, 1.0));
        const auto groesse = float(std::clamp(4.25 - 0.5 * s.Mag, 1.0, 5.0));
        m_sterne.insert(m_sterne.end(), {p.x(), p.y(), p.z(), f.x(), f.y(), f.z(), hell, groesse});
    }
    m_sternAnzahl = int(aSterne.size());
    update();
}

void TEarthView::SetSterneSichtbar(bool aSichtbar)
{
    // Only the target; Schritt fades m_konstAlpha toward it at 1 per second.
    constellationsAlpha = aSichtbar ? 0.5f : 0.f;
    Anstossen();
}

void TEarthView::SetTimeMultiplier(double aWert)
{
    timeMultiplier = aWert;
    Anstossen();
}

// ---------------------------------------------------------------- animation

void TEarthView::Schritt(double t)
{
    // A long gap between ticks, such as after a stall, moves things by at most 50 ms.
    t = std::clamp(t, 0.0, 0.05);
    // With timeMultiplier 10 the Earth turns 10° per second and the Moon 10/29.5 ≈ 0.34° per
    // second.
    m_erdWinkel = std::fmod(m_erdWinkel + t * timeMultiplier, 360.0);
    m_mondWinkel = std::fmod(m_mondWinkel + t * timeMultiplier / 29.5, 360.0);
    // Each pixel of drag is 0.3°, capped at 5° per step; pitch stops at ±85° so the view never
    // lines up with lookAt's up vector (0, 1, 0).
    if (dmx != 0 || dmy != 0) {
        m_turn += std::clamp(0.3 * dmx, -5.0, 5.0);
        m_pitch = std::clamp(m_pitch + std::clamp(0.3 * dmy, -5.0, 5.0), -85.0, 85.0);
        dmx = dmy = 0;
    }
    cameraTimeSteps += t;
    // Fixed 5 ms sub-steps, each closing 5% of the gap, make the easing independent of the frame
    // rate; a 33 ms tick runs 6 of them and carries the rest.
    while (cameraTimeSteps > 0.005) {
        m_kamTurn += (m_turn - m_kamTurn) * 0.05;
        m_kamPitch += (m_pitch - m_kamPitch) * 0.05;
        m_kamDistanz += (m_distanz - m_kamDistanz) * 0.05;
        cameraTimeSteps -= 0.005;
    }
    const float ziel = std::clamp(constellationsAlpha, 0.f, 0.5f);
    if (m_konstAlpha < ziel)
        m_konstAlpha = std::min(ziel, m_konstAlpha + float(t));
    else
        m_konstAlpha = std::max(ziel, m_konstAlpha - float(t));
}

void TEarthView::Tick()
{
    if (!Sichtbar()) {
        m_timer->stop();
        return;
    }
    // The first tick after the clock was invalid advances by 0.
    const double t = m_uhr.isValid() ? m_uhr.restart() / 1000.0 : 0;
    if (!m_uhr.isValid())
        m_uhr.start();
    Schritt(t);
    update();
    // The frame just asked for shows where things came to rest.
    if (!Bewegt())
        m_timer->stop();
}

// The distance counts as settled within 1e-5, the angles within 1e-3 degrees.
bool TEarthView::Bewegt() const
{
    constexpr double ruhe = 1e-3;
    return timeMultiplier != 0 || dmx != 0 || dmy != 0 || std::abs(m_turn - m_kamTurn) > ruhe
           || std::abs(m_pitch - m_kamPitch) > ruhe || std::abs(m_distanz - m_kamDistanz) > ruhe * 1e-2
           || m_konstAlpha != std::clamp(constellationsAlpha, 0.f, 0.5f);
}

// A window without a native handle counts as visible once shown and not minimised.
bool TEarthView::Sichtbar() const
{
    if (!isVisible())
        return false;
    const QWidget* w = window();
    if (w->isMinimized())
        return false;
    const QWindow* fenster = w->windowHandle();
    return !fenster || fenster->isExposed();
}

void TEarthView::Anstossen()
{
    // A running timer, a hidden view or a view at rest needs no start; before initializeGL there
    // is nothing to draw.
    if (!m_glBereit || m_timer->isActive() || !Sichtbar() || !Bewegt())
        return;
    // The time at rest is no step of the animation.
    m_uhr.restart();
    m_timer->start();
}

void TEarthView::showEvent(QShowEvent* e)
{
    QOpenGLWidget::showEvent(e);
    // Minimising, restoring and covering reach the window, not the view.
    QObject* fenster = window()->windowHandle();
    // The filter follows the view when it ends up in another top-level window.
    if (fenster && fenster != m_beobachtet) {
        if (m_beobachtet)
            m_beobachtet->removeEventFilter(this);
        fenster->installEventFilter(this);
        m_beobachtet = fenster;
        // Clears the pointer when the window is destroyed, so the filter is never removed from a
        // deleted object.
        connect(fenster, &QObject::destroyed, this, [this, fenster] {
            if (m_beobachtet == fenster)
                m_beobachtet = nullptr;
        });
    }
    Anstossen();
}

void TEarthView::hideEvent(QHideEvent* e)
{
    m_timer->stop();
    QOpenGLWidget::hideEvent(e);
}

bool TEarthView::eventFilter(QObject* watched, QEvent* event)
{
    // Only the watched window's expose and state changes restart the animation; every event still
    // goes on to the base filter.
    if (watched == m_beobachtet && (event->type() == QEvent::Expose || event->type() == QEvent::WindowStateChange))
        // After the window has taken the new state.
        QTimer::singleShot(0, this, &TEarthView::Anstossen);
    return QOpenGLWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- geometry

QVector3D TEarthView::ControllerPos() const
{
    // The same formula as KameraPos, but on the target angles and distance: turn 0, pitch 0 gives
    // (0, 0, -d).
    const double t = GradNachRad(m_turn), p = GradNachRad(m_pitch);
    return QVector3D(float(m_distanz * std::cos(p) * std::sin(t)), float(m_distanz * std::sin(p)),
                     float(-m_distanz * std::cos(p) * std::cos(t)));
}

QVector3D TEarthView::KameraPos() const
{
    const double t = GradNachRad(m_kamTurn), p = GradNachRad(m_kamPitch);
    return QVector3D(float(m_kamDistanz * std::cos(p) * std::sin(t)), float(m_kamDistanz * std::sin(p)),
                     float(-m_kamDistanz * std::cos(p) * std::cos(t)));
}

QMatrix4x4 TEarthView::Projektion() const
{
    QMatrix4x4 m;
    // The field of view follows the focal length: 50 gives 2·atan(0.36) ≈ 39.6°.
    const double fov = RadNachGrad(2 * std::atan(18.0 / m_brennweite));
    // A zero-sized widget is treated as 1 px wide and high, so the aspect ratio stays finite.
    m.perspective(float(fov), float(std::max(1, width())) / float(std::max(1, height())), 0.01f, 200.f);
    return m;
}

QMatrix4x4 TEarthView::Ansicht() const
{
    QMatrix4x4 m;
    m.lookAt(KameraPos(), QVector3D(0, 0, 0), QVector3D(0, 1, 0));
    return m;
}

// Only the Earth and what is drawn on it turn; the sky and the Moon do not use this matrix.
QMatrix4x4 TEarthView::ErdModell() const
{
    QMatrix4x4 m;
    m.rotate(float(m_erdWinkel), 0, 1, 0);
    return m;
}

bool TEarthView::Treffer(const QPoint& aPixel, QVector3D& aPunkt) const
{
    // The pixel's centre in normalised device coordinates, with y up.
    const float x = 2.f * (aPixel.x() + 0.5f) / float(std::max(1, width())) - 1.f;
    const float y = 1.f - 2.f * (aPixel.y() + 0.5f) / float(std::max(1, height()));
    bool ok = false;
    // The inverse includes the Earth's rotation, so the hit point lies in the Earth's own frame
    // and its latitude and longitude do not depend on the current turn.
    const QMatrix4x4 inv = (Projektion() * Ansicht() * ErdModell()).inverted(&ok);
    if (!ok)
        return false;
    const QVector3D nah = inv.map(QVector3D(x, y, -1));
    const QVector3D fern = inv.map(QVector3D(x, y, 1));
    const QVector3D d = (fern - nah).normalized();
    const double b = QVector3D::dotProduct(nah, d);
    // Ray against the sphere of radius 0.5 (0.25 = 0.5²); a negative discriminant means the ray
    // misses the globe.
    const double c = double(nah.lengthSquared()) - 0.25;
    const double disk = b * b - c;
    if (disk < 0)
        return false;
    // The nearer root is the visible surface; a negative t puts it behind the near plane.
    const double t = -b - std::sqrt(disk);
    if (t < 0)
        return false;
    aPunkt = nah + d * float(t);
    return true;
}

QPoint TEarthView::Pixel(const QVector3D& aPunkt) const
{
    const QVector3D ndc = (Projektion() * Ansicht() * ErdModell()).map(aPunkt);
    // The reverse of Treffer: device x and y map to pixels, with y flipped back to run downward.
    return QPoint(int(std::floor((ndc.x() + 1) / 2 * width())), int(std::floor((1 - ndc.y()) / 2 * height())));
}

// ---------------------------------------------------------------- clicks

void TEarthView::Klick(const QPoint& aPixel)
{
    QVector3D p;
    if (!Treffer(aPixel, p))
        return;
    double lat = 0, lon = 0;
    PosToLatLon(p, lat, lon);
    m_airportLabel->move(aPixel + QPoint(10, -10));
    // A flight point under the click wins over the search for the nearest airport.
    if (const TAirportflug* a = m_vm->CheckActFluege(p)) {
        ShowAirport(m_vm->AirportText(*a), a->lon, a->lat);
        return;
    }
    ++m_suchen;
    // The search answers later through AirportGefunden.
    TFindAirport::Starte(lat, lon, this, &TEarthView::AirportGefunden);
}

void TEarthView::AirportGefunden(const QString& aCode, double aLat, double aLon)
{
    const TAirport* a = TAirport::GetAirport(aCode);
    // The offset is the one in force at the present moment, not at any date of the view.
    const QString text = TEarthViewModel::AirportText(aCode, a->Name, a->GetAirpUTCDiff(Clock::Now()), m_vm->Referenz(),
                                                      a->Stadt, a->Land);
    ShowAirport(text, aLon, aLat);
}

void TEarthView::ShowAirport(const QString& aText, double lon, double lat)
{
    // The signal is emitted even with an empty text; only the label and the marker need one.
    Q_EMIT KlickText(TEarthViewModel::KlickText(lat, lon, aText));
    if (aText.isEmpty())
        return;
    m_airportLabel->setText(aText);
    m_airportLabel->adjustSize();
    m_airportLabel->show();
    m_airportLabel->raise();
    m_marker = LatLonToPos(lat, lon, 0);
    m_markerSichtbar = true;
    update();
}

void TEarthView::mousePressEvent(QMouseEvent* e)
{
    // Remembering the press point makes the first drag delta start from it.
    mx = int(e->position().x());
    my = int(e->position().y());
    if (e->button() == Qt::LeftButton)
        Klick(e->position().toPoint());
}

void TEarthView::mouseMoveEvent(QMouseEvent* e)
{
    const int x = int(e->position().x()), y = int(e->position().y());
    if (e->buttons() == Qt::LeftButton) {
        // Dragging to the right makes dmx negative and so lowers the turn angle in Schritt.
        dmx += mx - x;
        dmy += my - y;
        Anstossen();
    } else if (e->buttons() == Qt::RightButton) {
        // Dragging up 10 px multiplies the focal length by 1.05, narrowing the view; the length
        // stays within 10 to 2000.
        m_brennweite = std::clamp(m_brennweite * std::pow(1.05, (my - y) * 0.1), 10.0, 2000.0);
        update();
    }
    mx = x;
    my = y;
}

void TEarthView::mouseReleaseEvent(QMouseEvent*)
{
    m_airportLabel->hide();
}

void TEarthView::mouseDoubleClickEvent(QMouseEvent*)
{
    QWidget* w = window();
    // XOR toggles only the full-screen bit and keeps the other state flags.
    w->setWindowState(w->windowState() ^ Qt::WindowFullScreen);
}

void TEarthView::wheelEvent(QWheelEvent* e)
{
    // One notch away from the user (+120) moves the camera 1.05 times farther; one notch toward it
    // moves it closer by the same factor.
    Zoome(std::pow(1.05, e->angleDelta().y() / 120.0));
}

void TEarthView::Zoome(double aFaktor)
{
    // Approaching is refused below 0.9, so the camera stays off the surface at radius 0.5.
    if (aFaktor < 1 && m_distanz < 0.9)
        return;
    m_distanz = std::max(0.6, m_distanz * aFaktor);
    // The marker grows with the distance so its on-screen size stays about the same: at distance 3
    // it is 0.006.
    m_markerRadius = m_distanz * 2 / 1000;
    update();
    Anstossen();
}

bool TEarthView::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Touch events are consumed here and never become synthesised mouse events.
        Beruehrung(static_cast<QTouchEvent*>(e));
        return true;
    default:
        return QOpenGLWidget::event(e);
    }
}

void TEarthView::Beruehrung(QTouchEvent* e)
{
    e->accept();
    QList<QPointF> finger;
    // Fingers lifted in this event no longer count.
    for (const QEventPoint& p : e->points())
        if (p.state() != QEventPoint::Released)
            finger.append(p.position());
    // Ending or cancelling the gesture resets it, so the next touch starts fresh.
    if (e->type() == QEvent::TouchEnd || e->type() == QEvent::TouchCancel || finger.isEmpty()) {
        m_finger = 0;
        m_airportLabel->hide();
        return;
    }
    if (finger.size() == 1) {
        // Turning: like the left button, from the gesture's last position.
        const QPoint pos = finger.first().toPoint();
        if (m_finger == 1) {
            dmx += m_lastPosition.toPoint().x() - pos.x();
            dmy += m_lastPosition.toPoint().y() - pos.y();
        } else if (e->type() == QEvent::TouchBegin) {
            // A finger put down names the airport there, as a click does.
            Klick(pos);
        }
        m_lastPosition = pos;
        m_finger = 1;
        return;
    }
    // Zooming: fingers spread bring the camera nearer, half the change of
    // their distance / 15 as the exponent of 1.05.
    const double d = QLineF(finger.at(0), finger.at(1)).length();
    // Only the first two fingers count, and the first two-finger event just records their
    // distance; spreading them by 30 px gives 1.05⁻¹, a closer camera.
    if (m_finger == 2)
        Zoome(std::pow(1.05, (m_lastDistance - d) / 2 / 15));
    m_lastDistance = d;
    m_finger = 2;
}

// ---------------------------------------------------------------- drawing

void TEarthView::initializeGL()
{
    initializeOpenGLFunctions();
    m_erdShader = Programm(KugelVertex, KugelFragment);
    m_linienShader = Programm(LinienVertex, LinienFragment);
    m_farbShader = Programm(FarbVertex, FarbFragment);
    m_sternShader = Programm(SternVertex, FarbFragment);

    std::vector<float> kugel;
    const auto punkt = [&kugel](int i, int j) {
        // Row i runs from +90° at the top to -90°, and column j from -180°; the texture
        // coordinates follow the same grid.
        const double lat = 90.0 - 180.0 * i / KugelZeilen;
        const double lon = -180.0 + 360.0 * j / KugelSpalten;
        const QVector3D p = LatLonToPos(lat, lon);
        kugel.insert(kugel.end(), {p.x(), p.y(), p.z(), float(j) / KugelSpalten, float(i) / KugelZeilen});
    };
    for (int i = 0; i < KugelZeilen; ++i)
        for (int j = 0; j < KugelSpalten; ++j) {
            punkt(i, j);
            punkt(i + 1, j);
            punkt(i, j + 1);
            punkt(i, j + 1);
            punkt(i + 1, j);
            punkt(i + 1, j + 1);
        }
    // 32 × 64 cells × 6 vertices = 12288 vertices of 5 floats each.
    m_kugelPunkte = int(kugel.size() / 5);
    m_kugel = std::make_unique<QOpenGLBuffer>(QOpenGLBuffer::VertexBuffer);
    m_kugel->create();
    m_kugel->bind();
    m_kugel->allocate(kugel.data(), int(kugel.size() * sizeof(float)));
    m_kugel->release();
    m_strom = std::make_unique<QOpenGLBuffer>(QOpenGLBuffer::VertexBuffer);
    // One streaming buffer is refilled for every route, star, line and atmosphere draw.
    m_strom->setUsagePattern(QOpenGLBuffer::StreamDraw);
    m_strom->create();
    // The Moon texture is uploaded once; day and night are uploaded on the first paintGL through
    // m_texturenNeu.
    m_mond = Textur(m_mondBild);
    m_texturenNeu = true;
    // From here on Anstossen may start the timer.
    m_glBereit = true;
    m_uhr.start();
    Anstossen();
}

void TEarthView::resizeGL(int, int) { }

void TEarthView::ZeichneKugel(const QMatrix4x4& mvp, const QMatrix4x4& modell, QOpenGLTexture* tag,
                              QOpenGLTexture* nacht, int modus)
{
    QOpenGLShaderProgram& p = *m_erdShader;
    p.bind();
    p.setUniformValue("uMvp", mvp);
    p.setUniformValue("uNormal", modell.normalMatrix());
    p.setUniformValue("uSonne", Sonne);
    p.setUniformValue("uModus", modus);
    // Without both textures the shader uses its flat blue and dark colours.
    p.setUniformValue("uMitTextur", tag && nacht ? 1.f : 0.f);
    p.setUniformValue("uTag", 0);
    p.setUniformValue("uNacht", 1);
    if (tag && nacht) {
        tag->bind(0);
        nacht->bind(1);
    }
    m_kugel->bind();
    p.enableAttributeArray("aPos");
    p.enableAttributeArray("aUv");
    p.setAttributeBuffer("aPos", GL_FLOAT, 0, 3, 5 * sizeof(float));
    p.setAttributeBuffer("aUv", GL_FLOAT, 3 * sizeof(float), 2, 5 * sizeof(float));
    glDrawArrays(GL_TRIANGLES, 0, m_kugelPunkte);
    p.disableAttributeArray("aPos");
    p.disableAttributeArray("aUv");
    m_kugel->release();
    if (tag && nacht) {
        nacht->release(1);
        tag->release(0);
    }
    p.release();
}

void TEarthView::ZeichneStrom(QOpenGLShaderProgram& p, GLenum mode, const std::vector<float>& daten, int komponenten,
                              int farbKomponenten)
{
    if (daten.empty())
        return;
    // Position and optional colour are interleaved: 3 + 4 floats give a 28-byte stride.
    const int stride = (komponenten + farbKomponenten) * int(sizeof(float));
    m_strom->bind();
    m_strom->allocate(daten.data(), int(daten.size() * sizeof(float)));
    p.enableAttributeArray("aPos");
    p.setAttributeBuffer("aPos", GL_FLOAT, 0, komponenten, stride);
    if (farbKomponenten > 0) {
        p.enableAttributeArray("aFarbe");
        p.setAttributeBuffer("aFarbe", GL_FLOAT, komponenten * sizeof(float), farbKomponenten, stride);
    }
    // The vertex count is the number of floats divided by the floats per vertex.
    glDrawArrays(mode, 0, int(daten.size()) / (komponenten + farbKomponenten));
    p.disableAttributeArray("aPos");
    if (farbKomponenten > 0)
        p.disableAttributeArray("aFarbe");
    m_strom->release();
}

void TEarthView::ZeichneRouten(const QMatrix4x4& mvp)
{
    QOpenGLShaderProgram& p = *m_linienShader;
    p.bind();
    p.setUniformValue("uMvp", mvp);
    for (size_t i = 0; i < m_routenLinien.size(); ++i) {
        // A route longer than LangstreckeAb is drawn in the long-haul colour.
        const QColor c = m_routenLang[i] ? m_lang : m_kurz;
        p.setUniformValue("uFarbe", QVector4D(c.redF(), c.greenF(), c.blueF(), 1.f));
        glLineWidth(float(m_routenBreite[i]));
        ZeichneStrom(p, GL_LINE_STRIP, m_routenLinien[i], 3, 0);
    }
    glLineWidth(1.f);
    p.release();
}

void TEarthView::ZeichneAtmosphaere(const QMatrix4x4& vp)
{
    // Rebuilt every frame from the camera's current position.
    const TAtmosphaere atmo(KameraPos(), Sonne);
    std::vector<float> daten;
    for (const TAtmoPunkt& pt : atmo.Dreiecke(QVector3D(0, 1, 0)))
        daten.insert(daten.end(),
                     {pt.Pos.x(), pt.Pos.y(), pt.Pos.z(), pt.Farbe.r, pt.Farbe.g, pt.Farbe.b, pt.Farbe.a});
    // Drawn last, blended and without depth writes, so it tints what is already there.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_farbShader->bind();
    m_farbShader->setUniformValue("uMvp", vp);
    ZeichneStrom(*m_farbShader, GL_TRIANGLES, daten, 3, 4);
    m_farbShader->release();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void TEarthView::ZeichneKonstellationen(const QMatrix4x4& vp)
{
    if (m_konstellationen.empty() || m_konstAlpha <= 0)
        return;
    std::vector<float> daten;
    for (const TSternLinie& l : m_konstellationen) {
        // Line ends lie on the sky sphere, like the stars.
        const QVector3D a = l.Von * Himmelsradius, b = l.Bis * Himmelsradius;
        daten.insert(daten.end(), {a.x(), a.y(), a.z(), b.x(), b.y(), b.z()});
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(2.f);
    m_linienShader->bind();
    m_linienShader->setUniformValue("uMvp", vp);
    m_linienShader->setUniformValue("uFarbe", QVector4D(0.5f, 0.6f, 1.f, m_konstAlpha));
    ZeichneStrom(*m_linienShader, GL_LINES, daten, 3, 0);
    m_linienShader->release();
    glLineWidth(1.f);
    glDisable(GL_BLEND);
}

void TEarthView::ZeichneSterne(const QMatrix4x4& vp)
{
    if (m_sterne.empty())
        return;
    // Desktop GL needs program point size switched on for aGroesse to take effect.
    const bool es = context()->isOpenGLES();
    if (!es)
        glEnable(ProgrammPunktgroesse);
    // The stars write no depth, so the globe drawn later covers them.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    QOpenGLShaderProgram& p = *m_sternShader;
    p.bind();
    p.setUniformValue("uMvp", vp);
    constexpr int stride = 8 * sizeof(float);
    m_strom->bind();
    m_strom->allocate(m_sterne.data(), int(m_sterne.size() * sizeof(float)));
    p.enableAttributeArray("aPos");
    p.enableAttributeArray("aFarbe");
    p.enableAttributeArray("aGroesse");
    p.setAttributeBuffer("aPos", GL_FLOAT, 0, 3, stride);
    p.setAttributeBuffer("aFarbe", GL_FLOAT, 3 * sizeof(float), 4, stride);
    p.setAttributeBuffer("aGroesse", GL_FLOAT, 7 * sizeof(float), 1, stride);
    // One point per star, as counted in SetSterne.
    glDrawArrays(GL_POINTS, 0, m_sternAnzahl);
    p.disableAttributeArray("aPos");
    p.disableAttributeArray("aFarbe");
    p.disableAttributeArray("aGroesse");
    m_strom->release();
    p.release();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (!es)
        glDisable(ProgrammPunktgroesse);
}

void TEarthView::paintGL()
{
    // Textures are only rebuilt here, where the context is current.
    if (m_texturenNeu) {
        m_tag = Textur(m_tagBild);
        m_nacht = Textur(m_nachtBild);
        m_texturenNeu = false;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);

    // The sky uses the view without the Earth model, so the stars stay fixed while the Earth
    // turns.
    const QMatrix4x4 vp = Projektion() * Ansicht();
    // The stars over the lines that join them.
    ZeichneKonstellationen(vp);
    ZeichneSterne(vp);

    const QMatrix4x4 erde = ErdModell();
    // rdDay and rdNight give pure day or night; every other state gives the sunlit blend.
    const int modus = m_renderState == TRenderState::rdDay ? 1 : m_renderState == TRenderState::rdNight ? 2 : 0;
    ZeichneKugel(vp * erde, erde, m_tag.get(), m_nacht.get(), modus);
    ZeichneRouten(vp * erde);
    if (m_markerSichtbar) {
        QMatrix4x4 m = erde;
        m.translate(m_marker);
        // The unit sphere's radius of 0.5 is scaled to twice m_markerRadius.
        m.scale(float(m_markerRadius / 0.5 * 2));
        ZeichneKugel(vp * m, m, nullptr, nullptr, 4);
    }

    QMatrix4x4 mond;
    mond.rotate(float(m_mondWinkel), 0, 1, 0);
    // The Moon circles the Y axis at distance 5, raised 0.4 above the equatorial plane.
    mond.translate(0, 0.4f, float(Mondabstand));
    // The half turn comes after the translation, so it turns the Moon about its own centre.
    mond.rotate(180, 0, 1, 0);
    mond.scale(float(Mondradius / 0.5));
    ZeichneKugel(vp * mond, mond, m_mond.get(), m_mond.get(), 3);

    ZeichneAtmosphaere(vp);

    // ErstesBild is queued once, after the first frame has been drawn.
    if (!m_gezeichnet) {
        m_gezeichnet = true;
        QTimer::singleShot(0, this, &TEarthView::ErstesBild);
    }
}
