// The board of every family class: see families_board.h.
#include "testing/layout/families_board.h"

#include "geometry/kgeo_box.h"
#include "model/layout/klay_area.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_dimension.h"
#include "model/layout/klay_layout.h"
#include "model/layout/kpart_container.h"
#include "model/layout/kpart_func_term.h"
#include "model/layout/kpart_function.h"
#include "model/layout/kpart_part.h"
#include "model/layout/kpart_part_term.h"
#include "pattern/kpat_surface.h"

namespace {

// The objects that the builder then rewrites as older versions.
struct OldObjects {
    KlayArea* area1099;
    KlayArea* area703;
    KpartPartTerm* terms[2];
    KpartFunction* function;
    KpartFuncTerm* funcTerm;
};

// Builds the objects in current form and hooks each one to an owner: the areas to the layout, the
// part and the function to their dictionaries, the terminals to that part and function. The
// pointers go back to the caller because rewriting an object as an older version is a separate,
// later step.
OldObjects AddOldObjects(LayoutDbBuilder& builder, TstBoardLayout& board, TstPartLibrary& parts)
{
    DesignDbBuilder& base = builder.Base();
    OldObjects o;
    o.area1099 = board.layout->AddArea(board.layers[1], KpatSurface(KgeoBox(0, 0, 500, 500)));
    o.area1099->lowValue = 4;
    o.area703 = board.layout->AddArea(board.layers[1], KpatSurface(KgeoBox(TstOldAreaOutline)));
    o.area703->highValue = 6;
    auto* part = base.Create<KpartPart>("OLD-PART");
    parts.root->Dictionary(KpartPartDict)->Insert(part);
    for (std::int32_t i = 0; i < 2; ++i) {
        // The two passes create terminals from (1, 70) and (2, 71); the fields set below are the
        // same in both, so apart from their constructor arguments they differ only in the version
        // they are later rewritten as.
        o.terms[i] = base.Create<KpartPartTerm>(i + 1, 70 + i);
        o.terms[i]->value = 0xFFFF;
        o.terms[i]->lastWord = 0;
        part->Terms().Append(o.terms[i]);
    }
    o.function = base.Create<KpartFunction>("OLD-FUNC");
    parts.root->Dictionary(KpartFunctionDict)->Insert(o.function);
    o.function->Records().AppendDefault(2);
    // The records mix signs and include 32767 and -32768, the ends of the signed 16-bit range, so
    // a reader that drops the sign or narrows a field gives different numbers.
    o.function->Records()[0] = {-1, 2, -3, 4};
    o.function->Records()[1] = {32767, -32768, 0, -1};
    o.funcTerm = base.Create<KpartFuncTerm>("OLD-T");
    o.funcTerm->firstValue = 0xFFFF;
    o.funcTerm->secondValue = 3;
    o.function->Owned().Append(o.funcTerm);
    return o;
}

}  // namespace

bool TstWriteFamiliesBoard(const std::string& path, PkClassTable* classes, TstOldFamilyImages* old)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    builder.AddUserNames({"builder"});
    builder.AddHeader(KlayKindBoard);
    builder.AddStatus(true);
    TstBoardLayout board = TstAddBoardLayout(builder, 4);
    TstAddFourLayerTechnology(builder, board);
    TstMarks marks = TstAddEveryMark(board);
    TstPartLibrary parts = TstAddPartLibrary(builder);
    TstAddPackageLibrary(builder);
    // Without `old` the database ends here, holding current-form objects only.
    if (!old)
        return builder.Close();
    const OldObjects o = AddOldObjects(builder, board, parts);
    // The rewrites need finished objects and an open builder, so they stand between AddOldObjects
    // and Close. The 703 area passes the same outline its surface was built from, which keeps the
    // stored image and the object in step; the 1099 area passes an empty one.
    TstRewriteArea(builder, *o.area1099, 1099, {});
    TstRewriteArea(builder, *o.area703, 703, TstOldAreaOutline);
    TstRewriteDimension(builder, *marks.radius, 809);
    TstRewritePartTerm(builder, *o.terms[0], 814);
    TstRewritePartTerm(builder, *o.terms[1], 1099);
    TstRewriteFunction(builder, *o.function, 1099);
    TstRewriteFuncTerm(builder, *o.funcTerm, 1099);
    *old = {o.area1099->GetId(), o.area703->GetId(), marks.radius->GetId(), o.terms[0]->GetId(),
                o.terms[1]->GetId(), o.function->GetId(), o.funcTerm->GetId()};
    // The identifiers have been copied out by now, so `old` is filled in even when Close returns
    // false.
    return builder.Close();
}
