// Areas, board assemblies, noun references and information and message markers: older area formats, the
// angle rules of assemblies as a case table, noun references placed by their layout, message rings and
// details, and damaged images of every class.
#include "family_test_support.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "model/layout/klay_area.h"
#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_circle.h"
#include "model/layout/klay_information.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_message.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_noun_refer.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_surface.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "testing/layout/layout_images.h"

#include <array>
#include <cmath>

namespace {

// Tests the marker primitives of a layout: areas, board assemblies, noun references, informations
// and messages. Objects are made in the memory database under a layout and an owner set up by the
// fixture, or loaded from a board file that OpenBoard() opens. Behaviour is mainly checked through
// bounding boxes, taken by Box(), and through stored images, which are compared byte by byte, read
// back or damaged on purpose. Angles of placed objects are in degrees, while rotations are passed
// in radians, which is what kPi is for.
constexpr double kPi = 3.141592653589793;

// A layout placed as a component: its origin and angle in degrees.
class TstPlacedLayout : public KlayLayout {
public:
    // Takes the place of a real component, so a test can choose the placement freely; both getters
    // override those of the layout.
    TstPlacedLayout(KgeoPoint origin, double angle) : m_origin(origin), m_angle(angle) {}
    const KgeoPoint& GetOrigin() const override { return m_origin; }
    double GetAngle() const override { return m_angle; }

private:
    KgeoPoint m_origin;
    double m_angle;
};

using Coords = std::array<std::int32_t, 4>;

// Turns the box into an array, so that one comparison covers the four coordinates and a failure
// can print them.
Coords Box(const KlayLayoutPrim& primitive)
{
    KgeoBoxRep box;
    primitive.BoundingBox(&box);
    return {box.x1, box.y1, box.x2, box.y2};
}

class MarksTest : public FamiliesBoardTest {
protected:
    MarksTest() : m_layout(Make<KlayLayout>()), m_owner(Make<KlayPrimOwner>()) {}

    KlayLayout* m_layout;
    KlayPrimOwner* m_owner;
};

}  // namespace

// Two older forms are loaded from the board file. The one without a name must give a null name and
// keep its low value of 4; the other gets the fixed old outline. Writing either gives the current
// form, so reading that again must not change it any further.
TEST_F(MarksTest, OlderAreasLoadWithoutNameAndWithTheOldOutline)
{
    OpenBoard(true);
    auto* area1099 = Object<KlayArea>(m_old.area1099);
    ASSERT_NE(area1099, nullptr);
    EXPECT_EQ(area1099->GetName(), nullptr);
    EXPECT_EQ(area1099->lowValue, 4);
    const Bytes written = TstImageOf(*area1099);
    // The tail is 4 + 4 + 2 bytes and starts with the low value asserted above.
    EXPECT_EQ(Bytes(written.end() - 10, written.end()), BeBytes().I32(4).I32(0).U16(0).Bytes());
    auto* area703 = Object<KlayArea>(m_old.area703);
    ASSERT_NE(area703, nullptr);
    const KgeoBoxRep old = TstOldAreaOutline;
    EXPECT_EQ(Box(*area703), (Coords{old.x1, old.y1, old.x2, old.y2}));
    EXPECT_EQ(area703->highValue, 6);
    EXPECT_EQ(area703->WindowCount(), 0);
    // Written again in the current form, it reads back as the same outline.
    const Bytes current = TstImageOf(*area703);
    ReadFrom(
        current,
        [&](PkArchive& a) {
            // The version has to be set before the area is constructed, because the constructor
            // does the reading.
            TstAtVersion(a, 1201);
            KlayArea read(a);
            EXPECT_EQ(Box(read), (Coords{old.x1, old.y1, old.x2, old.y2}));
            // The area is read in the opened board's database, the one in which its image was
            // made, so that the references in it resolve.
            EXPECT_EQ(TstImageOf(read), current);
        },
        m_open.get());
}

// A copy takes over the name, the values and the attributes. The noun reference made in the target
// points at the original area and not at the copy, and both land in the target, hence the count of
// 2.
TEST_F(MarksTest, AreasCopyTheirValuesAndNameAndAreReferred)
{
    KlayArea* area = m_layout->AddArea(m_owner, KpatSurface(KgeoBox(0, 0, 100, 100)));
    area->SetName("ROOM");
    area->lowValue = -1;
    area->highValue = 9;
    area->SetAttributes(1, 2, 3, 4);
    auto* target = Make<KlayLayout>();
    auto* copy = dynamic_cast<KlayArea*>(area->CopyTo(target, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "ROOM");
    EXPECT_EQ(copy->highValue, 9);
    EXPECT_EQ(copy->Attribute2(), 2);
    auto* refer = dynamic_cast<KlayNounRefer*>(area->CreateNounReferIn(target));
    ASSERT_NE(refer, nullptr);
    EXPECT_EQ(refer->Referred(), area);
    EXPECT_EQ(target->Count(), 2);
}

// Each case starts from the outline (10, 0)-(20, 10) with its origin at (10, 0) and applies one
// operation. Mirrored in exactly one axis, the geometry turns against the sign of the rotation
// while the angle still grows by it: +90 takes the origin to (0, -10), but to (0, 10) when
// mirrored in both. Mirror operations change the angle and the outline and leave the mirror mode
// alone.
TEST_F(MarksTest, BoardAssemblyAngleRules)
{
    const double quarter = kPi / 2;
    // Rotations and transforms bring the angle back into one turn: 45 - 90 gives 315, and 300 + 90
    // gives 30. SetAngle keeps what it is given, so 400 stays. From 30, MirrorX gives 180 - 30 =
    // 150, MirrorY 360 - 30 = 330 and MirrorPoint 30 + 180 = 210. The vertical mirror line yields
    // the outline of MirrorX but an angle of 210, so the two calls are not interchangeable.
    const struct {
        const char* what;
        float angle;
        std::int32_t mirror;
        std::function<void(KlayBoardAssy&)> op;
        double angleAfter;
        KgeoPoint originAfter;
        Coords outlineAfter;   // the outline (10, 0)-(20, 10) after the operation; all 0: not checked
    } cases[] = {
        {"rotate +90 mirrored in x", 0, 1, [&](KlayBoardAssy& b) { b.Rotate(quarter, {0, 0}); }, 90, {0, -10}, {0, -20, 10, -10}},
        {"rotate +90 mirrored in y", 0, 2, [&](KlayBoardAssy& b) { b.Rotate(quarter, {0, 0}); }, 90, {0, -10}, {0, -20, 10, -10}},
        {"rotate +90 mirrored in both", 0, 3, [&](KlayBoardAssy& b) { b.Rotate(quarter, {0, 0}); }, 90, {0, 10}, {-10, 10, 0, 20}},
        {"rotate -90 from 45", 45, 0, [&](KlayBoardAssy& b) { b.Rotate(-quarter, {0, 0}); }, 315, {0, -10}, {0, -20, 10, -10}},
        {"set 30 from 10 mirrored in y", 10, 2, [](KlayBoardAssy& b) { b.SetAngle(30); }, 30, {10, 0}, {}},
        {"set 400 stays 400", 0, 0, [](KlayBoardAssy& b) { b.SetAngle(400); }, 400, {10, 0}, {}},
        {"mirror x from 30", 30, 0, [](KlayBoardAssy& b) { b.MirrorX({0, 0}); }, 150, {-10, 0}, {-20, 0, -10, 10}},
        {"mirror y from 30", 30, 1, [](KlayBoardAssy& b) { b.MirrorY({0, 0}); }, 330, {10, 0}, {10, -10, 20, 0}},
        {"mirror point from 30", 30, 0, [](KlayBoardAssy& b) { b.MirrorPoint({0, 0}); }, 210, {-10, 0}, {-20, -10, -10, 0}},
        {"mirror line from 30", 30, 0, [](KlayBoardAssy& b) { b.MirrorLine({0, 0}, {0, 1}); }, 210, {-10, 0}, {-20, 0, -10, 10}},
        {"mirror about a line of one point", 30, 0, [](KlayBoardAssy& b) { b.MirrorLine({3, 3}, {3, 3}); }, 30, {10, 0}, {10, 0, 20, 10}},
        {"transform by a quarter turn", 300, 0,
         [&](KlayBoardAssy& b) {
             KgeoAffine t;
             t.RotateAbout({0, 0}, quarter);
             b.Transform(t);
         },
         30, {0, 10}, {-10, 10, 0, 20}},
        {"move", 0, 1, [](KlayBoardAssy& b) { b.Move({5, -5}); }, 0, {15, -5}, {15, -5, 25, 5}},
        {"move to", 0, 0, [](KlayBoardAssy& b) { b.MoveTo({0, 0}); }, 0, {0, 0}, {0, 0, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* assy = m_layout->Add<KlayBoardAssy>(m_owner, KpatSurface(KgeoBox(10, 0, 20, 10)));
        // A fresh assembly per case keeps the operations from adding up.
        assy->SetPlacement("A", {10, 0}, c.angle, c.mirror, nullptr);
        c.op(*assy);
        EXPECT_NEAR(assy->GetAngle(), c.angleAfter, 1e-3);
        KgeoPoint origin;
        assy->GetOrigin(&origin);
        EXPECT_EQ(origin, c.originAfter);
        EXPECT_EQ(assy->GetMirrorMode(), c.mirror);
        // Skips the two SetAngle cases, whose effect on the outline is checked separately below
        // with a quarter turn.
        if (c.outlineAfter != Coords{}) {
            EXPECT_EQ(Box(*assy), c.outlineAfter);
        }
    }
    // SetAngle turns the outline about the origin by the change, the other way while mirrored in one axis.
    auto* turned = m_layout->Add<KlayBoardAssy>(m_owner, KpatSurface(KgeoBox(10, 0, 20, 10)));
    turned->SetPlacement("T", {10, 0}, 0, KlayBoardAssy::MirroredY, nullptr);
    turned->SetAngle(90);
    // Mirrored in one axis, the change of +90 turns clockwise about (10, 0): the corner (20, 10)
    // goes to (20, -10), and the outline ends up below the origin.
    EXPECT_EQ(Box(*turned), (Coords{10, -10, 20, 0}));
    // Assemblies are not copied.
    auto* assy = m_layout->Add<KlayBoardAssy>(m_owner, KpatSurface(KgeoBox(10, 0, 20, 10)));
    auto* target = Make<KlayLayout>();
    // The copy answers null and adds nothing to the target.
    EXPECT_EQ(assy->CopyTo(target, nullptr), nullptr);
    EXPECT_EQ(target->Count(), 0);
}

// A noun reference has no position of its own: it takes that of the primitive it refers to and
// places it by the origin and angle of the layout it lies in. The circle's centre (100, 0) turned
// by 90 degrees is (0, 100), and the origin (1000, 0) makes it (1000, 100).
TEST_F(MarksTest, NounReferencesReportTheReferredPrimitivePlacedByTheirLayout)
{
    auto* source = Make<KlayLayout>();
    KlayCircle* circle = source->AddCircle(nullptr, KgeoCircle({100, 0}, 10));
    auto* component = Make<TstPlacedLayout>(KgeoPoint{1000, 0}, 90.0);
    KlayNounRefer* refer = component->AddNounRefer(nullptr, circle);
    KgeoPoint point;
    refer->ReferencePoint(&point);
    EXPECT_EQ(point, (KgeoPoint{1000, 100}));
    EXPECT_EQ(Box(*refer), (Coords{990, 90, 1010, 110}));
    // The move reports success but has no effect, since the position is derived from the circle at
    // each call.
    EXPECT_EQ(refer->Move({5, 5}), 1);
    refer->ReferencePoint(&point);
    EXPECT_EQ(point, (KgeoPoint{1000, 100}));
    EXPECT_EQ(refer->GetFigure(), nullptr);
    EXPECT_EQ(refer->IsInside(KgeoBox(900, 0, 1100, 200)), 1);
    EXPECT_EQ(refer->IsInside(KgeoBox(0, 0, 200, 200)), 0);
    // The attach point: the offset from the reference point, stored turned back by the angle.
    EXPECT_EQ(refer->SetAttachPoint({1000, 150}), 0);
    // The offset is (1000, 150) - (1000, 100) = (0, 50), and turning it back by 90 degrees gives
    // (50, 0). GetAttachPoint turns it forward again and adds the reference point.
    EXPECT_EQ(refer->FindPropById(KlayPropAttachPointX)->Value(), 50);
    EXPECT_EQ(refer->FindPropById(KlayPropAttachPointY)->Value(), 0);
    KgeoPoint attach;
    refer->GetAttachPoint(&attach);
    EXPECT_EQ(attach, (KgeoPoint{1000, 150}));
    EXPECT_EQ(refer->SetAttachPoint(point), 0);
    // An attach point equal to the reference point is stored as two zeros; the properties stay in
    // place, so they can still be looked up here.
    EXPECT_EQ(refer->FindPropById(KlayPropAttachPointX)->Value(), 0);
    EXPECT_EQ(refer->FindPropById(KlayPropAttachPointY)->Value(), 0);
    // An empty box of the referred primitive is answered unmoved.
    KlaySurface* empty = source->AddSurface(nullptr, KpatSurface());
    KlayNounRefer* toEmpty = component->AddNounRefer(nullptr, empty);
    EXPECT_EQ(Box(*toEmpty), Box(*empty));
    // An empty box starts at the largest 32-bit value, and adding the layout's origin of 1000 to
    // it would overflow.
    EXPECT_EQ(Box(*empty)[0], 0x7fffffff);
    // A copy refers to the same primitive; the link word is never stored.
    auto* target = Make<KlayLayout>();
    auto* copy = dynamic_cast<KlayNounRefer*>(refer->CopyTo(target, nullptr));
    ASSERT_NE(copy, nullptr);
    // The copy refers to the circle directly. Pointing at the copied reference would make the kind
    // of chain that is refused below.
    EXPECT_EQ(copy->Referred(), circle);
    refer->SetLinkWord(5);
    refer->SetLinkedObject(circle);
    const Bytes bytes = TstImageOf(*refer);
    ReadFrom(bytes, [&](PkArchive& a) {
        KlayNounRefer read(a);
        // The word was 5 when the image was written, so the 0 shows that it stays out of the
        // image, while the linked object comes back.
        EXPECT_EQ(read.GetLinkWord(), 0);
        EXPECT_EQ(read.GetLinkedObject(), circle);
        EXPECT_EQ(read.Referred(), circle);
        EXPECT_EQ(TstImageOf(read), bytes);
    });
    // A noun reference that names another one is damaged data (a ring of them would never end); the
    // database is marked damaged.
    KlayNounRefer* chained = component->AddNounRefer(nullptr, refer);
    // Kept as the last step, because the database stays damaged from here on.
    EXPECT_THROW(chained->ReferencePoint(&point), PkException);
    EXPECT_TRUE(m_database.IsDamaged());
}

// Messages belong to two structures at once: the layout lists them as primitives, and the
// information links them in a ring in the order they were appended. Detach takes a message out of
// both, or out of neither if the links of the ring don't agree.
TEST_F(MarksTest, MessagesRingAroundTheirInformation)
{
    KlayInformation* information = m_layout->AddInformation(m_owner, KgeoBox(0, 0, 10, 10));
    KlayMessage* messages[3];
    for (int i = 0; i < 3; ++i) {
        messages[i] = m_layout->AddMessage(m_owner, KgeoDot({i, i}));
        information->AppendMessage(messages[i]);
    }
    EXPECT_EQ(information->MessageCount(), 3);
    EXPECT_EQ(information->Head().last.Get(), messages[2]);
    KlayMessageIter it(information);
    std::vector<KlayMessage*> order;
    for (KlayMessage* m = it.First(); m; m = it.Next())
        order.push_back(m);
    EXPECT_EQ(order, std::vector<KlayMessage*>({messages[0], messages[1], messages[2]}));
    const Bytes bytes = TstImageOf(*information);
    // These eight bytes are the head of the ring, the last message's identifier followed by the
    // count, and eight more bytes come after them.
    EXPECT_EQ(Bytes(bytes.end() - 16, bytes.end() - 8), BeBytes().I32(messages[2]->GetId()).I32(3).Bytes());
    // Detaching leaves the ring; the last one leaves it empty.
    EXPECT_EQ(messages[2]->Detach(), 1);
    EXPECT_EQ(information->Head().last.Get(), messages[1]);
    messages[0]->Detach();
    messages[1]->Detach();
    EXPECT_EQ(information->Head().last.Get(), nullptr);
    EXPECT_EQ(information->MessageCount(), 0);
    // The three messages have left the layout too, so the information alone remains.
    EXPECT_EQ(m_layout->Count(), 1);
    // Links that disagree: the message stays where it is.
    KlayMessage* stray = m_layout->AddMessage(m_owner, KgeoDot({9, 9}));
    // Sets an owner by hand without linking the message into the ring, so the head and the
    // neighbours know nothing of it.
    stray->Links().owner.Assign(information);
    KErrorStack::Clear();
    EXPECT_EQ(stray->Detach(), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotManaged);
    EXPECT_EQ(stray->Layout(), m_layout);
}

TEST_F(MarksTest, DeletingAnInformationDeletesItsMessages)
{
    KlayInformation* information = m_layout->AddInformation(m_owner, KgeoBox(0, 0, 10, 10));
    std::vector<PkRodEntry*> entries;
    for (int i = 0; i < 3; ++i) {
        KlayMessage* message = m_layout->AddMessage(m_owner, KgeoDot({i, i}));
        information->AppendMessage(message);
        // Fetched while the message still exists; after the delete the entries are what is left to
        // look at.
        entries.push_back(message->GetRodEntry());
    }
    KErrorStack::Clear();
    delete information;
    for (PkRodEntry* entry : entries)
        EXPECT_TRUE(entry->IsDeleted());
    // -1 means an empty error stack: the cascade unlinks three messages without reporting a broken
    // ring on the way.
    EXPECT_EQ(KErrorStack::Top(), -1);
    EXPECT_EQ(m_layout->Count(), 1);   // the information itself stays listed until its own detach
    EXPECT_EQ(m_owner->Count(), 1);
}

// The detail is an optional record, and bit 0 of the flags tells the reader whether it follows.
// The bit in the image comes from the record's presence and not from the flags in memory;
// otherwise a reader would look for a record that isn't there.
TEST_F(MarksTest, MessageDetailsAreWrittenOnlyWhenPresent)
{
    OpenBoard();
    auto* board = KlayFindRootAs<KlayLayout>(m_open.get(), KlayRootBoard);
    KlayMessage* withDetail = nullptr;
    KlayLayoutIter it(board);
    // Picks a message that has a detail out of the mixed primitives of the board; the values
    // expected below are those its builder stored.
    for (KlayLayoutPrim* p = it.First(); p; p = it.Next())
        if (auto* m = dynamic_cast<KlayMessage*>(p); m && m->Detail())
            withDetail = m;
    ASSERT_NE(withDetail, nullptr);
    const KlayMessageDetail& detail = *withDetail->Detail();
    EXPECT_STREQ(detail.text.Text(), "short circuit");
    EXPECT_EQ(detail.firstShort, -3);
    EXPECT_EQ(detail.secondShort, 4);
    ASSERT_NE(detail.shape.Shape(), nullptr);
    EXPECT_EQ(detail.shape.Shape()->GetFigure()->TypeCode(), KgeoTypePatPolyline);
    EXPECT_EQ(detail.firstWords.ValueAt(1), -7);
    EXPECT_STREQ(detail.texts[0].Text(), "net A");

    // Flags bit 0 without a detail: no detail record, and the bit is not written.
    KlayMessage* message = m_layout->AddMessage(m_owner, KgeoDot({0, 0}));
    message->flags = KlayMessage::HasDetail | 0x10;
    const Bytes bare = TstImageOf(*message);
    // The flags were set to 0x11, and the image holds 0x10: the detail bit is gone, the other one
    // is kept.
    EXPECT_EQ(bare[bare.size() - 12 - 3], 0x10);
    ReadFrom(bare, [&](PkArchive& a) {
        KlayMessage read(a);
        EXPECT_EQ(read.Detail(), nullptr);
    });
    // Copying a message without detail drops the detail; a circle sets no shape.
    KlayMessage* detailed = m_layout->AddMessage(m_owner, KgeoDot({1, 1}));
    KlayMessageDetail* own = detailed->EnsureDetail();
    own->SetShape(KgeoCircle({0, 0}, 5));
    EXPECT_EQ(own->shape.Shape(), nullptr);
    KpatSurface surface(KgeoBox(0, 0, 5, 5));
    own->SetShape(surface);
    EXPECT_NE(own->shape.Shape(), nullptr);
    KlayMessage* plain = m_layout->AddMessage(m_owner, KgeoDot({2, 2}));
    // The argument is the source and the object called on is the target, so here the detail of the
    // target is lost together with its flag bit.
    detailed->CopyAttributes(plain);
    EXPECT_EQ(detailed->Detail(), nullptr);
    EXPECT_EQ(detailed->flags & KlayMessage::HasDetail, 0);
    // The source lies in the opened board and the target in the memory database, so the detail
    // with its text and shape has to be carried across.
    plain->CopyAttributes(withDetail);
    ASSERT_NE(plain->Detail(), nullptr);
    EXPECT_STREQ(plain->Detail()->text.Text(), "short circuit");
    EXPECT_NE(plain->Detail()->shape.Shape(), nullptr);
}

// Takes a good image of each class, damages one place in it and expects the reader to refuse it
// and mark its database damaged.
TEST_F(MarksTest, DamagedImagesOfEveryClassAreRefused)
{
    // Objects without references (the scratch database of each case names none); the primitives' layout
    // owner reference follows their 8 flag and attribute bytes.
    const struct {
        PkObject* object;
        std::function<void(PkArchive&)> read;
    } objects[] = {
        {Make<KlayArea>(KpatSurface(KgeoBox(0, 0, 5, 5))), TstReadAs<KlayArea>()},
        {Make<KlayBoardAssy>(KpatSurface(KgeoBox(0, 0, 5, 5))), TstReadAs<KlayBoardAssy>()},
        {Make<KlayNounRefer>(nullptr), TstReadAs<KlayNounRefer>()},
        {Make<KlayInformation>(KgeoBox(0, 0, 5, 5)), TstReadAs<KlayInformation>()},
        {Make<KlayMessage>(KgeoDot({1, 1})), TstReadAs<KlayMessage>()},
    };
    for (const auto& c : objects) {
        const Bytes image = TstImageOf(*c.object);
        // The untouched image must be accepted first. Otherwise the refusal in the next check
        // could have some other cause than the damage.
        EXPECT_FALSE(Refuses(image, c.read)) << c.object->GetClassId();
        EXPECT_TRUE(Refuses(TstPoisoned(image, 8), c.read)) << c.object->GetClassId();
    }
    // A detail whose lists claim more than the image holds.
    auto* message = Make<KlayMessage>(KgeoDot({1, 1}));
    // Creates an empty detail, so that its record is part of the image and its lists can be
    // damaged.
    message->EnsureDetail();
    const Bytes detailed = TstImageOf(*message);
    EXPECT_FALSE(Refuses(detailed, TstReadAs<KlayMessage>()));
    // The two offsets, 4 and 16 bytes before the end, are damaged in separate images, so that one
    // refusal can't hide the lack of the other.
    EXPECT_TRUE(Refuses(TstPoisoned(detailed, detailed.size() - 4), TstReadAs<KlayMessage>()));
    EXPECT_TRUE(Refuses(TstPoisoned(detailed, detailed.size() - 16), TstReadAs<KlayMessage>()));
}
