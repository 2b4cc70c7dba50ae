// The files of the harness, made once for a run of the tests: CTest runs these first
// (HarnessFiles, which every group of the harness waits for) and they keep each file in the
// folder $TLM_HARNESS_FILES names; the harness's tests then work on copies of them
// (SheetHarness::TakeHarnessFile). Without that folder there is nothing to make: a test
// program run by hand makes each file the first time one of its tests needs it.

#include "harness/NewFiles.h"
#include "harness/SheetHarness.h"

#include <QFile>

#include <string>
#include <vector>

namespace tlm::test {
namespace {

// Every file of kHarnessFiles and kNewFiles, once.
std::vector<HarnessFile> EveryFile()
{
    std::vector<HarnessFile> files;
    const auto add = [&files](const HarnessFile& file) {
        for (const HarnessFile& f : files)
            if (HarnessFileKey(f) == HarnessFileKey(file))
                return;
        files.push_back(file);
    };
    for (const HarnessFile& file : kHarnessFiles)
        add(file);
    for (const HarnessFile& file : kNewFiles)
        add(file);
    return files;
}

class HarnessFilesTest : public SheetHarness, public ::testing::WithParamInterface<HarnessFile> {};

TEST_P(HarnessFilesTest, AreMadeForTheRun)
{
    if (qEnvironmentVariableIsEmpty("TLM_HARNESS_FILES"))
        GTEST_SKIP() << "no folder of the run's files (TLM_HARNESS_FILES): each test makes its own";
    const QString kept = KeptHarnessFilePath(GetParam());
    // A file of an earlier run is made again, with this build.
    QFile::remove(kept);
    ASSERT_NO_FATAL_FAILURE(MakeAndKeepFile(GetParam(), kept));
}

INSTANTIATE_TEST_SUITE_P(HarnessFiles, HarnessFilesTest, ::testing::ValuesIn(EveryFile()),
                         [](const ::testing::TestParamInfo<HarnessFile>& info) {
                             return std::string(info.param.name) + "_" + std::to_string(info.param.version);
                         });

}  // namespace
}  // namespace tlm::test
