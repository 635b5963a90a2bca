// A generated large board that the viewer opens: see demo_large_board.h.
#include "demo/demo_large_board.h"

#include "demo/demo_designs.h"
#include "demo/demo_stack.h"
#include "foundation/kio_file_replacement.h"
#include "testing/layout/board_generator.h"
#include "testing/layout/param_builder.h"
#include "testing/layout/primitive_builder.h"

bool DemoWriteLargeBoard(const std::string& path, PkClassTable* classes, std::int64_t primitives, int layers,
                         std::uint64_t seed, std::string* failure)
{
    // Checked before any file is touched. *failure is not set here, so a caller that gets false
    // with an empty reason needs a message of its own.
    if (primitives < 1 || primitives > 10000000 || layers < 1 || layers > 64)
        return false;
    TstBoardPlan plan;
    plan.seed = seed;
    plan.primitives = primitives;
    plan.layers = layers;
    plan.logicalBoard = true;
    // The stack and parameters go in through this hook because they need the generator's builder
    // and layers, which this function never holds. The layer count is captured by value in both
    // lambdas, as they are stored in plans rather than run on the spot.
    plan.finish = [layers](LayoutDbBuilder& builder, TstBoardLayout& board) {
        DemoAddStack(builder, board.layers);
        TstParamPlan parameters;
        parameters.adjustLayTools = [layers](TstLayToolsImage& tools) { DemoLayerDisplay(tools, layers); };
        TstAddDemoParamRoot(builder.Base(), parameters);
    };
    return KioReplaceFileThrough(
        path, kDemoDesignMode, [&](const std::string& file) { return TstGenerateBoard(file, classes, plan); },
        failure);
}
