// Conformance: the sections of r4rstest.scm (from Debian's scm package, found through dpkg) that the
// runtime and the test primitives can run: 2.1, 4.1.2 to 4.1.6, 4.2.1 to 4.2.4, 4.2.6, 5.2.1 and 5.2.2.
// The file's own harness records every failed (test ...) in errs; every top-level form must also read,
// compile and run, except the forms that hold an empty (begin), which this runtime refuses ("Bad begin
// expression"; R4RS allows it among definitions). The sections run once normally and once with a
// collection at every allocation.
#include "scheme/ksch_compiler.h"
#include "scheme/ksch_machine.h"
#include "scheme/ksch_port.h"
#include "scheme/ksch_printer.h"
#include "scheme/ksch_reader.h"
#include "scheme/tests/ksch_fixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

std::string R4rsTestPath()
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("dpkg -L scm 2>/dev/null", "r"), pclose);
    if (!pipe)
        return "";
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::string path(line);
        while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
            path.pop_back();
        if (path.size() >= 12 && path.compare(path.size() - 12, 12, "r4rstest.scm") == 0)
            return path;
    }
    return "";
}

// The harness before the first section, and the chunks of the listed sections (each from its top-level
// "(SECTION" line to the next one).
std::string SelectedSections(const std::string& file)
{
    static const char* const wanted[] = {"(SECTION 2 1)", "(SECTION 4 1 2)", "(SECTION 4 1 3)", "(SECTION 4 1 4)",
                                         "(SECTION 4 1 5)", "(SECTION 4 1 6)", "(SECTION 4 2 1)", "(SECTION 4 2 2)",
                                         "(SECTION 4 2 3)", "(SECTION 4 2 4)", "(SECTION 4 2 6)", "(SECTION 5 2 1)",
                                         "(SECTION 5 2 2)"};
    std::size_t first = file.find("\n(SECTION 2 1)");
    std::string text = file.substr(0, first + 1);
    for (const char* section : wanted) {
        const std::size_t start = file.find(std::string("\n") + section);
        if (start == std::string::npos)
            return "";
        const std::size_t end = file.find("\n(SECTION", start + 1);
        text += file.substr(start + 1, end - start);
    }
    return text;
}

// Reads, compiles and runs every datum of a text; answers the printed forms of the data that failed.
std::vector<std::string> RunForms(const std::string& text)
{
    std::vector<std::string> failed;
    std::istringstream input(text);
    const KschWord port = KschMakeInPort(nullptr);
    KschRootPush(port);
    KschAttachStream(KschInPortOf(port), &input, kKschCinStream);
    for (;;) {
        std::uint32_t readStatus = 0;
        const KschWord datum = KschRead(port, &readStatus);
        if (!(readStatus & kKschReadOk)) {
            failed.push_back("<read error>");
            break;
        }
        if (readStatus & kKschReadEnd)
            break;
        KschRootPush(datum);
        std::uint32_t flags = 0;
        KschWord code = KschCompile(datum, &flags);
        bool ok = (flags & 1u) != 0;
        if (ok) {
            KschRootPush(code);
            KschStatus status{0, 0};
            KschWord result;
            std::uint32_t runFlags = 0;
            KschRun(&status, &code, &result, &runFlags, nullptr);
            ok = (runFlags & kKschStatusOk) != 0;
            KschRootPop();
        }
        if (!ok) {
            std::ostringstream printed;
            KschPrint(datum, printed, nullptr);
            failed.push_back(printed.str());
        }
        KschRootPop();
    }
    KschInPortOf(port)->stream = nullptr;
    KschRootPop();
    return failed;
}

class KschR4rs : public KschTest {
protected:
    void RunSections()
    {
        const std::string path = R4rsTestPath();
        ASSERT_FALSE(path.empty()) << "r4rstest.scm not found: install Debian's scm (scripts/packages.txt)";
        std::ifstream in(path, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string sections = SelectedSections(file);
        ASSERT_FALSE(sections.empty());
        ASSERT_EQ(KschLoadTestPrelude(), 1);

        const std::vector<std::string> failed = RunForms(sections);
        for (const std::string& form : failed)
            EXPECT_NE(form.find("(begin)"), std::string::npos) << "failed: " << form;
        EXPECT_EQ(failed.size(), 5u);   // the forms of 5.2.1 and 5.2.2 with an empty (begin)
        EXPECT_EQ(Eval("errs"), "()") << output.str();
        EXPECT_NE(output.str().find("SECTION(5 2 2)"), std::string::npos);
        const std::string errorText = TakeErrors();
        EXPECT_NE(errorText.find("Bad begin expression"), std::string::npos);
    }
};

} // namespace

TEST_F(KschR4rs, ListedSectionsPass)
{
    RunSections();
}

TEST_F(KschR4rs, ListedSectionsPassWithACollectionAtEveryAllocation)
{
    KschRuntimeOptions options;
    options.threshold = 0;
    options.collectAtEveryAllocation = 1;
    StartRuntime(options);
    const std::uint64_t before = KschCollectionCount();
    RunSections();
    EXPECT_GT(KschCollectionCount() - before, 1000u);   // one per allocation
}
