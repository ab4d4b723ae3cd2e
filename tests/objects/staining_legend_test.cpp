// The four colour legends: docking under the main window, captions in both
// languages, right-click copy of the picture.
#include <QTest>

#include "common/test_env.h"
#include "objects/frmCodeCouleur.h"
#include "shared/lang.h"

using namespace zel;

namespace {

// Fixture that places a main window at left 9000, top 20, width 6750 and height 3840, so each
// legend's docked position can be worked out from those four numbers.
class StainingLegend : public zel::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    main_ = new Form();
    main_->Move(9000, 20, 6750, 3840);
    SetMainForm(main_);
  }
  void TearDown() override {
    // The main form is unregistered before it is deleted, so the registry never holds a pointer to
    // a deleted form.
    SetMainForm(nullptr);
    delete main_;
    AppTest::TearDown();
  }
  Form* main_ = nullptr;
};

// Each legend's right edge meets the main window's right edge, and its top sits 64 below the main
// window's bottom. For frmCodeCouleur2, width 2685 gives left 9000 + 6750 − 2685 = 13065 and top
// 20 + 3840 + 64 = 3924, which the two checks after the loop spell out.
TEST_F(StainingLegend, DockedUnderTheMainWindowsRightEnd) {
  struct Case {
    Form* f;
    double width;
  } cases[] = {{&form<frmCodeCouleur2>(), 2685}, {&form<frmCodeCouleur1>(), 2400}, {&form<frmCodeCouleur4>(), 2685}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.f->Width(), c.width);
    EXPECT_EQ(c.f->Left(), 9000 + 6750 - c.width);
    EXPECT_EQ(c.f->Top(), 20 + 3840 + 64);
  }
  EXPECT_EQ(form<frmCodeCouleur2>().Left(), 13065);
  EXPECT_EQ(form<frmCodeCouleur2>().Top(), 3924);
  // The grey variant of the orientation legend stays hidden until asked for.
  EXPECT_FALSE(form<frmCodeCouleur1>().Picture1.Visible());
}

// All four forms are loaded in French before any caption is read. After the switch,
// LangueCodeCouleur is called, so the forms already loaded must change their captions.
TEST_F(StainingLegend, CaptionsFollowTheLanguage) {
  SetAnglais(false);
  form<frmCodeCouleur1>();
  form<frmCodeCouleur2>();
  form<frmCodeCouleur3>();
  form<frmCodeCouleur4>();
  const QString fr[4] = {"Orientation", "Intensité", "Ellipse / A", "Boîte / A"};
  const QString en[4] = {"Orientation", "Intensity", "Ellipse / A", "Box / A"};
  auto captions = [] {
    return std::array<QString, 4>{form<frmCodeCouleur1>().Caption(), form<frmCodeCouleur2>().Caption(),
                                  form<frmCodeCouleur3>().Caption(), form<frmCodeCouleur4>().Caption()};
  };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(captions()[size_t(i)], fr[i]);
  SetAnglais(true);
  LangueCodeCouleur();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(captions()[size_t(i)], en[i]);
}

// A right click asks first. Cancel must leave the clipboard as it was: no clear, and the text is
// still "kept". A left click must not ask, so the count stays 1. Only OK clears the clipboard once
// and puts the surface legend picture there.
TEST_F(StainingLegend, RightClickAsksThenCopiesThePicture) {
  frmCodeCouleur3& f = form<frmCodeCouleur3>();
  f.Show();
  services.text = QStringLiteral("kept");
  dialogs.answerMsg(vbCancel);
  QTest::mouseClick(&f.Image1, Qt::RightButton, {}, QPoint(20, 20));
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("copier la fenêtre?")), 1);
  EXPECT_EQ(services.clears, 0);
  EXPECT_EQ(services.text, QStringLiteral("kept"));

  QTest::mouseClick(&f.Image1, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("copier la fenêtre?")), 1);

  dialogs.answerMsg(vbOK);
  QTest::mouseClick(&f.Image1, Qt::RightButton, {}, QPoint(20, 20));
  EXPECT_EQ(services.clears, 1);
  // Size is checked apart from pixels, and the copy is converted to RGB32 before comparing, so
  // only the pixel values decide equality.
  EXPECT_EQ(services.image.size(), ImageLegendeSurface(false).size());
  EXPECT_EQ(services.image.convertToFormat(QImage::Format_RGB32), ImageLegendeSurface(false));
}

// Pixels 40 from the centre on each axis are checked. The horizontal ones are cyan and the
// vertical ones pink, the colours CouleurAngle gives for 90 and 0. The grey picture shows 50,50,50
// on the horizontal axis, as CouleurAngle(90, true) does.
TEST_F(StainingLegend, OrientationWedgesCarryTheAxisColours) {
  const QImage img = ImageLegendeOrientation(false);
  const QPoint c(img.width() / 2, img.height() / 2);
  // Horizontal axis cyan on both sides, vertical axis pink.
  EXPECT_EQ(img.pixel(c.x() + 40, c.y()), qRgb(0, 255, 255));
  EXPECT_EQ(img.pixel(c.x() - 40, c.y()), qRgb(0, 255, 255));
  EXPECT_EQ(img.pixel(c.x(), c.y() - 40), qRgb(255, 127, 127));
  EXPECT_EQ(img.pixel(c.x(), c.y() + 40), qRgb(255, 127, 127));
  const QImage grey = ImageLegendeOrientation(true);
  EXPECT_EQ(grey.pixel(grey.width() / 2 + 40, grey.height() / 2), qRgb(50, 50, 50));
}

}  // namespace
