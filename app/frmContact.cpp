/*
 * Builds the fixed-size white information window entirely in code: labels placed in twips with
 * fallback font families, two pictures drawn at run time, three link labels and an OK button. OK
 * shows the main window and hides the wait notice and this window. Unloading this window ends the
 * program with a message, unless the main window is loaded and visible. Form_Load hands the
 * captions to LangueContact on each load.
 */
#include "app/frmContact.h"

#include <QPainter>
#include <cmath>

#include "app/startup.h"
#include "imaging/frmPatienter.h"
#include "imaging/frmZEL.h"
#include "app/program_info.h"
#include "app/language.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "shared/types.h"

namespace zel {

namespace {

// The families are given in order of preference, so the first one installed on the platform is
// used. Sizes are points and may be fractional, e.g. 8.25.
QFont police(std::initializer_list<const char*> families, double points, bool bold = false, bool underline = false) {
  QFont f;
  QStringList names;
  for (const char* n : families) names << QString::fromLatin1(n);
  f.setFamilies(names);
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setUnderline(underline);
  return f;
}
QFont serif(double points, bool bold = false) { return police({"Times New Roman", "Nimbus Roman", "DejaVu Serif"}, points, bold); }
QFont sans(double points, bool bold = false, bool underline = false) {
  return police({"MS Sans Serif", "Arial", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"}, points, bold, underline);
}

// Colours kept in the int32_t form that RGB returns and setForeColor takes; 0 in the calls below
// is black.
constexpr int32_t kBleu = RGB(0, 0, 255);
constexpr int32_t kBleuFonce = RGB(0, 0, 128);
constexpr int32_t kGris = RGB(96, 96, 96);

// Parents, places, styles and shows one label in w. Every text wraps and starts top-left; callers
// that need another alignment change it afterwards, as is done for Label10, Label17 and Label6.
void texte(Label& l, Form& w, double left, double top, double width, double height, const QFont& f, int32_t couleur,
           const QString& t) {
  l.setParent(&w);
  l.Place(left, top, width, height);
  l.setFont(f);
  l.setForeColor(couleur);
  l.setWordWrap(true);
  l.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l.setCaption(t);
  l.show();
}

// Only the pointer changes here; each link's click action is set separately in the constructor.
void lien(Label& l) { l.setCursor(Qt::PointingHandCursor); }

// A field of grains sharing a preferred orientation, the program's subject.
QImage banniere(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(245, 238, 225));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor teintes[4] = {QColor(150, 110, 80), QColor(90, 90, 110), QColor(190, 160, 120), QColor(70, 120, 90)};
  // A fixed seed gives the same banner on every run and in every window.
  uint32_t graine = 12345;
  auto hasard = [&graine] {
    // One linear congruential step. Bits 8 to 23 of the new state are scaled to 0..1, so 0xFFFF
    // gives exactly 1.0.
    graine = graine * 1103515245u + 12345u;
    return double((graine >> 8) & 0xFFFF) / 65535.0;
  };
  for (int i = 0; i < 60; ++i) {
    double x = hasard() * w, y = hasard() * h;
    // The semi-axis a runs from 6 to 22 pixels and b is 35% to 75% of a, so every grain is
    // elongated.
    double a = 6 + hasard() * 16, b = a * (0.35 + 0.4 * hasard());
    // Angles between -50 and -10 degrees, centred on -30, give the grains their shared tilt.
    double angle = -30 + (hasard() - 0.5) * 40;
    p.save();
    p.translate(x, y);
    p.rotate(angle);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    // i % 4 cycles through the four tints in turn.
    p.setBrush(teintes[i % 4]);
    p.drawEllipse(QPointF(0, 0), a, b);
    p.restore();
  }
  return img;
}

// A rose of directions with its preferred orientation.
QImage rose(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPointF c(w / 2.0, h / 2.0);
  double r = std::min(w, h) * 0.45;
  p.setPen(QPen(QColor(160, 160, 160), 1));
  p.drawEllipse(c, r, r);
  QPolygonF petales;
  // One vertex every 5 degrees, 72 in all. The factor v = 0.25 + 0.75 cos²(t - 30°) is 1 at 30°
  // and 210° and 0.25 at 120° and 300°, which makes a two-lobed rose.
  for (int k = 0; k < 360; k += 5) {
    double t = k * M_PI / 180.0;
    double v = 0.25 + 0.75 * std::pow(std::cos(t - M_PI / 6), 2);
    // y is subtracted because image rows grow downward, so angles turn counter-clockwise on
    // screen.
    petales << QPointF(c.x() + r * v * std::cos(t), c.y() - r * v * std::sin(t));
  }
  p.setPen(QPen(QColor(180, 60, 20), 1.5));
  p.setBrush(QColor(255, 200, 150));
  p.drawPolygon(petales);
  return img;
}

void image(PictureBox& pic, Form& w, double left, double top, double width, double height, const QImage& img) {
  pic.setParent(&w);
  pic.Place(left, top, width, height);
  // The backing surface takes the widget's pixel size before the image is set. Callers draw the
  // image at the same twip size converted to pixels, so the two match.
  pic.setPixelSize(pic.width(), pic.height());
  pic.surface().SetBackground(img);
  pic.Cls();
  pic.show();
}

}  // namespace

frmContact::frmContact() {
  // A tool window that has only a title and a close button, with no minimise or maximise.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QStringLiteral("Info"));
  setFont(sans(13.5));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  // The size is fixed, and is given in the same twips as the labels below.
  setFixedSize(TwipsToPixels(6810), TwipsToPixels(6780));

  const QString nom = QString::fromUtf8(infos::kNom), version = QString::fromUtf8(infos::kVersion);
  const QString page = QString::fromUtf8(infos::kPageProjet), mail = QString::fromUtf8(infos::kAdresseContact);

  texte(Label1, *this, 120, 0, 2175, 495, police({"Arial", "Liberation Sans", "Nimbus Sans"}, 20.25), kBleu,
        nom);
  image(Image1, *this, 2520, 0, 4290, 2265, banniere(TwipsToPixels(4290), TwipsToPixels(2265)));
  texte(Label2, *this, 120, 480, 2415, 255, serif(12, true), 0, QString::fromUtf8("Projet %1").arg(nom));
  texte(Label8, *this, 120, 840, 3255, 735, serif(9.75), kGris, QString::fromUtf8(infos::kDescriptionFr));
  texte(Label9, *this, 120, 1560, 2655, 255, serif(9.75), kGris, QStringLiteral("Logiciel libre - Free software"));
  texte(Label4, *this, 120, 1920, 2895, 255, sans(8.25, false, true), kBleu, mail);
  texte(Label10, *this, 840, 2160, 5895, 255, sans(9.75, true, true), kBleu, page);
  // Right-aligned, replacing the top-left alignment that texte sets.
  Label10.setAlignment(Qt::AlignRight | Qt::AlignTop);
  image(Image2, *this, 120, 2280, 2265, 2205, rose(TwipsToPixels(2265), TwipsToPixels(2205)));
  texte(Label3, *this, 2400, 2760, 2415, 255, serif(12, true), 0, QStringLiteral("Contributions"));
  texte(Label13, *this, 2400, 3120, 2415, 735, serif(9.75), kGris, QString::fromUtf8(infos::kDescriptionEn));
  texte(Label14, *this, 2400, 3960, 2655, 255, serif(9.75), kGris, QStringLiteral("Version %1 (%2)").arg(version, QString::fromUtf8(infos::kParution)));
  texte(Label5, *this, 2400, 4320, 2775, 255, sans(8.25), kBleuFonce, QString::fromUtf8("Questions : voir la page du projet"));
  texte(Label12, *this, 5160, 3000, 1575, 1215, serif(8.25), kBleuFonce,
        QString::fromUtf8("Ce programme est libre : merci de citer %1 dans vos publications.").arg(nom));
  Command1.setParent(this);
  Command1.Place(5160, 4080, 1575, 375);
  Command1.setFont(sans(9.75));
  Command1.setCaption(QStringLiteral("OK"));
  Command1.setBackColor(RGB(192, 224, 255));
  Command1.show();
  texte(Label11, *this, 5160, 4560, 1575, 975, serif(8.25), kBleu,
        QString::fromUtf8("This program is free: please cite %1 in your publications.").arg(nom));
  texte(Label7, *this, 120, 4560, 4935, 735, serif(8.25), 0,
        QString::fromUtf8("%1 %2 : analyse de la fabrique de forme 2-D des grains / 2-D grain shape fabric analysis, %3")
            .arg(nom, version, page));
  texte(Label15, *this, 120, 5280, 4695, 855, serif(8.25), 0,
        QString::fromUtf8("Méthodes / Methods : tenseurs d'inertie, intercepts, granulométrie, centre à centre "
                          "(Aide > Théorie / Help > Theory)."));
  texte(Label16, *this, 120, 6240, 4935, 495, serif(8.25), 0,
        QString::fromUtf8("Références complètes sur la page du projet / Full references on the project page."));
  texte(Label17, *this, 5040, 5640, 1695, 255, sans(9.75, true, true), kBleu, QStringLiteral("cours / course"));
  Label17.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // Uses the window's own font, set above, rather than one of the helpers.
  texte(Label6, *this, 5040, 6240, 1695, 375, font(), 0,
        QStringLiteral("v %1").arg(version));
  Label6.setAlignment(Qt::AlignCenter);
  Label6.setWordWrap(false);
  Label6.setBackColor(vbButtonFace);

  // These three labels act as links: the pointing hand is set here and the click actions below.
  for (Label* l : {&Label4, &Label10, &Label17}) lien(*l);
  Label10.Click = [] { ShellOpen(QString::fromUtf8(infos::kPageProjet)); };
  Label17.Click = [] { ShellOpen(QString::fromUtf8(infos::kPageCours)); };
  Label4.Click = [] { ShellOpen(QStringLiteral("mailto:") + QString::fromUtf8(infos::kAdresseContact)); };
  // OK hands over from the start screen to the main window. The main window is shown first, so
  // that a later close of this window finds it visible and returns without ending the program.
  Command1.Click = [this] {
    form<frmZEL>().Show();
    form<frmPatienter>().Hide();
    Hide();
  };
}

// The captions for the chosen language are applied again on each load.
void frmContact::Form_Load() { LangueContact(); }

void frmContact::Form_Unload() {
  // At the start screen, closing this window is the way out of the program.
  if (isLoaded<frmZEL>() && form<frmZEL>().Visible()) return;
  // Reached, for example, when the start screen is closed before OK. The message shows, then
  // FinProgramme receives exit code 0.
  MsgBox(QStringLiteral("FIN END"), vbInformation);
  FinProgramme(0);
}

// form<> loads the window on first use; later calls show the same window again.
void AfficheContact() { form<frmContact>().Show(); }

}  // namespace zel
