// Control model: ownership, parents, geometry with anchors and alignment,
// tab order, radio groups, default buttons and what the user can reach.
#include "tests/support/HeadlessApp.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/RadioButton.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

using test::THeadlessApp;

// Creates a control owned by the form, which frees it, then names it and places it in the given
// parent; owner and parent are set independently.
template <class T>
T* Make(TForm* form, TWinControl* parent, const char16_t* name) {
    auto* control = new T(form);
    control->SetName(name);
    control->SetParent(parent);
    return control;
}

// FindComponent matches the name exactly, case included; deleting an owned control removes it from
// both its owner's components and its parent's controls, leaving only the panel.
TEST(Component, OwnerFreesOwnedAndFindsByName) {
    auto* form = new TForm(nullptr);
    auto* panel = Make<TPanel>(form, form, u"pnlSetup");
    auto* label = Make<TLabel>(form, panel, u"lblSetupTitle");
    EXPECT_EQ(form->FindComponent(u"lblSetupTitle"), label);
    EXPECT_EQ(form->FindComponent(u"lblsetuptitle"), nullptr);
    delete label;  // leaves owner and parent
    EXPECT_EQ(form->ComponentCount(), 1u);
    EXPECT_EQ(panel->ControlCount(), 0u);
    delete form;
}

// The panel has no owner but sits on the form; deleting it unparents the label, which the form
// still owns and frees at scope end.
TEST(Component, ParentFreedBeforeChildLeavesChildUnparented) {
    TForm form(nullptr);
    auto* panel = new TPanel(nullptr);
    panel->SetParent(&form);
    auto* label = Make<TLabel>(&form, panel, u"lbl");
    delete panel;
    EXPECT_EQ(label->Parent(), nullptr);
    EXPECT_EQ(form.ControlCount(), 0u);
}

// The label takes the nearest font and colour up the parent chain until its own font is set;
// setting it does not change the panel's.
TEST(Control, FontAndColourComeFromParentUntilSet) {
    TForm form(nullptr);
    TFont tahoma{u"Tahoma", -11, false, clWindowText};
    form.SetFont(tahoma);
    auto* panel = Make<TPanel>(&form, &form, u"pnl");
    auto* label = Make<TLabel>(&form, panel, u"lbl");
    EXPECT_EQ(label->Font(), tahoma);
    EXPECT_TRUE(label->ParentFont());
    EXPECT_EQ(label->Color(), clBtnFace);
    TFont title{u"Tahoma", -13, true, clWindowText};
    label->SetFont(title);
    TFont red = label->Font();
    red.Color = clRed;
    label->SetFont(red);
    EXPECT_EQ(label->Font().Color, RGBColor(255, 0, 0));
    EXPECT_EQ(label->Font().Height, -13);
    EXPECT_EQ(panel->Font(), tahoma);
}

// Worked numbers: the client area grows by 10 in each direction; the panel anchored on all sides
// grows from 308 x 130 to 318 x 140, the top-right image moves from 267 to 277, and the label with
// default anchors stays put.
TEST(Control, AnchorsFollowParentResize) {
    TForm form(nullptr);
    form.SetClientWidth(382);
    form.SetClientHeight(131);
    auto* panel = Make<TPanel>(&form, &form, u"pnl");
    panel->SetBounds(79, -1, 308, 130);
    panel->SetAnchors(akLeft | akTop | akRight | akBottom);
    auto* image = Make<TLabel>(&form, panel, u"img");
    image->SetBounds(267, 7, 32, 32);
    image->SetAnchors(akTop | akRight);
    auto* fixed = Make<TLabel>(&form, panel, u"lbl");
    fixed->SetBounds(21, 16, 69, 16);

    form.SetClientWidth(392);
    form.SetClientHeight(141);
    EXPECT_EQ(panel->BoundsRect(), (TRect{79, -1, 79 + 318, -1 + 140}));
    EXPECT_EQ(image->BoundsRect(), (TRect{277, 7, 277 + 32, 7 + 32}));
    EXPECT_EQ(fixed->BoundsRect(), (TRect{21, 16, 21 + 69, 16 + 16}));
}

// alLeft moves the banner to the parent's left edge, keeps its width of 73 and takes the client
// height, again after the form is resized.
TEST(Control, AlignLeftFillsParentHeight) {
    TForm form(nullptr);
    form.SetClientHeight(131);
    auto* banner = Make<TLabel>(&form, &form, u"Image1");
    banner->SetBounds(5, 5, 73, 50);
    banner->SetAlign(alLeft);
    EXPECT_EQ(banner->BoundsRect(), (TRect{0, 0, 73, 131}));
    form.SetClientHeight(150);
    EXPECT_EQ(banner->Height(), 150);
}

// Tab order starts from creation order among windowed controls only, so the label takes none and
// the first radio button gets 0; a form with no parent reports -1.
TEST(TabOrder, FollowsCreationUntilSetAndSkipsNonWindowedControls) {
    TForm form(nullptr);
    auto* panel = Make<TPanel>(&form, &form, u"pnlSetup");
    Make<TLabel>(&form, panel, u"lblSetupTitle");
    auto* nimbra = Make<TRadioButton>(&form, panel, u"radInstallNimbra");
    auto* kalvex = Make<TRadioButton>(&form, panel, u"radInstallTKE");
    auto* install = Make<TButton>(&form, panel, u"butInstall");
    auto* close = Make<TButton>(&form, panel, u"butClose");
    EXPECT_EQ(nimbra->TabOrder(), 0);
    install->SetTabOrder(0);
    close->SetTabOrder(1);
    nimbra->SetTabOrder(2);
    kalvex->SetTabOrder(3);
    EXPECT_EQ(panel->TabList(), (std::vector<TWinControl*>{install, close, nimbra, kalvex}));
    kalvex->SetTabOrder(99);  // clamped to the end
    EXPECT_EQ(kalvex->TabOrder(), 3);
    EXPECT_EQ(panel->TabOrder(), 0);
    EXPECT_EQ(form.TabOrder(), -1);
}

// Position is clamped into 0..Max, and Max itself is clamped at 0; lowering Max below the position
// pulls the position down with it.
TEST(ProgressBar, PositionStaysWithinZeroAndTheMaximum) {
    TForm form(nullptr);
    auto* bar = Make<TProgressBar>(&form, &form, u"prgInstalling");
    EXPECT_EQ(bar->Max(), 100);
    bar->SetMax(12);
    bar->SetPosition(5);
    EXPECT_EQ(bar->Position(), 5);
    bar->SetPosition(13);
    EXPECT_EQ(bar->Position(), 12);
    bar->SetPosition(-1);
    EXPECT_EQ(bar->Position(), 0);
    bar->SetPosition(9);
    bar->SetMax(4);  // fewer files than thought: the bar stays full, not past its end
    EXPECT_EQ(bar->Position(), 4);
    bar->SetMax(-3);
    EXPECT_EQ(bar->Max(), 0);
    EXPECT_EQ(bar->Position(), 0);
}

// A radio group is the set of siblings under one parent: checking kalvex clears nimbra on the same
// panel but not the button on the other panel, and a repeated check adds no click.
TEST(RadioButton, GroupIsTheParentAndCheckingRunsClick) {
    TForm form(nullptr);
    auto* setup = Make<TPanel>(&form, &form, u"pnlSetup");
    auto* other = Make<TPanel>(&form, &form, u"pnlOther");
    auto* nimbra = Make<TRadioButton>(&form, setup, u"radInstallNimbra");
    auto* kalvex = Make<TRadioButton>(&form, setup, u"radInstallTKE");
    auto* elsewhere = Make<TRadioButton>(&form, other, u"radElsewhere");
    int clicks = 0;
    kalvex->OnClick = [&](TObject*) { ++clicks; };
    elsewhere->SetChecked(true);
    nimbra->SetChecked(true);
    kalvex->SetChecked(true);
    EXPECT_FALSE(nimbra->Checked());
    EXPECT_TRUE(kalvex->Checked());
    EXPECT_TRUE(elsewhere->Checked());
    kalvex->SetChecked(true);  // no change, no click
    EXPECT_EQ(clicks, 1);
    kalvex->SetChecked(false);  // unchecking leaves the group empty
    EXPECT_FALSE(nimbra->Checked());
}

// Only one radio button in a group is a tab stop: the checked one, or without one the first
// enabled.
TEST(RadioButton, TabStopIsTheCheckedOneOrTheFirstEnabled) {
    TForm form(nullptr);
    auto* panel = Make<TPanel>(&form, &form, u"pnl");
    auto* nimbra = Make<TRadioButton>(&form, panel, u"radInstallNimbra");
    auto* kalvex = Make<TRadioButton>(&form, panel, u"radInstallTKE");
    EXPECT_TRUE(nimbra->TabStop());
    EXPECT_FALSE(kalvex->TabStop());
    nimbra->SetEnabled(false);
    EXPECT_FALSE(nimbra->TabStop());
    EXPECT_TRUE(kalvex->TabStop());
    nimbra->SetEnabled(true);
    kalvex->SetChecked(true);
    EXPECT_FALSE(nimbra->TabStop());
    EXPECT_TRUE(kalvex->TabStop());
}

// Two panels on one form, each with its own default button, for tests that switch which panel is
// shown.
struct TThreePanels {
    TForm* form;
    TPanel* setup;
    TPanel* installing;
    TButton* install;
    TButton* installingStart;
    TButton* close;
};

// The installing panel is created first, with its default button disabled, then hidden, so only
// the setup panel and its buttons are visible at first.
TThreePanels MakePanels(TApplication& app) {
    TThreePanels p{};
    p.form = new TForm(&app);
    p.installing = Make<TPanel>(p.form, p.form, u"pnlInstalling");
    p.installingStart = Make<TButton>(p.form, p.installing, u"btnInstallingStart");
    p.installingStart->SetDefault(true);
    p.installingStart->SetEnabled(false);
    p.setup = Make<TPanel>(p.form, p.form, u"pnlSetup");
    p.install = Make<TButton>(p.form, p.setup, u"butInstall");
    p.install->SetDefault(true);
    p.close = Make<TButton>(p.form, p.setup, u"butClose");
    p.installing->Hide();
    return p;
}

// DefaultButton is the default button that is visible and enabled; PressEnter clicks it and
// returns true, or returns false when there is none.
TEST(DefaultButton, IsTheVisibleEnabledOneAndEnterPressesIt) {
    THeadlessApp ui;
    TThreePanels p = MakePanels(ui.App());
    int installs = 0;
    p.install->OnClick = [&](TObject*) { ++installs; };
    EXPECT_EQ(p.form->DefaultButton(), p.install);
    EXPECT_TRUE(ui.User().PressEnter(*p.form));
    EXPECT_EQ(installs, 1);

    p.setup->Hide();
    p.installing->Show();  // its default button is disabled
    EXPECT_EQ(p.form->DefaultButton(), nullptr);
    EXPECT_FALSE(ui.User().PressEnter(*p.form));
    EXPECT_EQ(installs, 1);
}

// A click reaches a control only while it and each of its parents are shown and enabled; otherwise
// Click returns false and OnClick does not run.
TEST(UserClick, ReachesOnlyShownEnabledControls) {
    THeadlessApp ui;
    TThreePanels p = MakePanels(ui.App());
    int clicks = 0;
    p.close->OnClick = [&](TObject*) { ++clicks; };
    p.installingStart->OnClick = p.close->OnClick;
    EXPECT_TRUE(ui.User().Click(*p.close));
    p.setup->SetEnabled(false);
    EXPECT_FALSE(ui.User().Click(*p.close));
    p.setup->SetEnabled(true);
    p.setup->Hide();
    EXPECT_FALSE(ui.User().Click(*p.close));
    p.installing->Show();
    EXPECT_FALSE(ui.User().Click(*p.installingStart));  // disabled itself
    EXPECT_EQ(clicks, 1);
}

// Clicking an unchecked radio button checks it and unchecks its sibling, here with the form itself
// as the group.
TEST(UserClick, OnRadioButtonChecksIt) {
    THeadlessApp ui;
    TForm* form = new TForm(&ui.App());
    auto* nimbra = Make<TRadioButton>(form, form, u"radInstallNimbra");
    auto* kalvex = Make<TRadioButton>(form, form, u"radInstallTKE");
    nimbra->SetChecked(true);
    EXPECT_TRUE(ui.User().Click(*kalvex));
    EXPECT_TRUE(kalvex->Checked());
    EXPECT_FALSE(nimbra->Checked());
}

}  // namespace
}  // namespace orvik
