#include <gtest/gtest.h>

#include "core/CBugReport.h"
#include "core/CVariableManagerClass.h"
#include "core/HalixException.h"
#include "support/LoopbackHttpServer.h"

namespace {

const std::string kHead =
    "An exception has been thrown!\r\n\r\n-----------------------------------\nDetails:\n"
    "-----------------------------------\r\nError #: ";

// Installs a reporter of the test's own, posting to a loopback server, for the test's lifetime.
class HalixExceptionReports : public ::testing::Test {
protected:
    void SetUp() override {
        m_Vars.SetString("bugreport_host", m_Server.BaseUrl());
        m_PreviousVars = CVariableManagerClass::GetInstance();
        CVariableManagerClass::SetInstance(&m_Vars);
        m_Previous = CBugReport::SetCurrent(&m_Reporter);
    }
    void TearDown() override {
        CBugReport::SetCurrent(m_Previous);
        CVariableManagerClass::SetInstance(m_PreviousVars);
    }

    testsupport::LoopbackHttpServer m_Server;
    CVariableManagerClass m_Vars;
    CVariableManagerClass* m_PreviousVars = nullptr;
    CBugReport m_Reporter;
    CBugReport* m_Previous = nullptr;
};

TEST_F(HalixExceptionReports, FullDescription) {
    HalixException noLine(10, "Resource Too Big!", "no function info");
    EXPECT_EQ(noLine.GetFullDescription(),
              kHead + "10\r\nFunction: no function info\r\nDescription: Resource Too Big!. ");

    HalixException withLine(4, "read failed", "Read", "Actor/EngineMemoryFile", 526);
    EXPECT_EQ(withLine.GetFullDescription(), kHead +
                                                 "4\r\nFunction: Read\r\nDescription: read failed. "
                                                 "\r\nFile: Actor/EngineMemoryFile\r\nLine: 526");

    HalixException negativeLine(-1, "%s%n", "", "Render/Halix3D", -5);
    EXPECT_EQ(negativeLine.GetFullDescription(), kHead + "-1\r\nFunction: \r\nDescription: %s%n. ");
}

TEST_F(HalixExceptionReports, EachConstructionPostsUpToTheLimit) {
    HalixException first(9, "load failed", "Load", "Actor/EngineMemoryFile", 12);
    HalixException copy(first);
    HalixException assigned(1, "x", "y");
    assigned.Copy(first);
    EXPECT_EQ(assigned.GetLine(), 12);
    EXPECT_EQ(assigned.GetNumber(), 9);
    EXPECT_EQ(assigned.GetFile(), "Actor/EngineMemoryFile");
    EXPECT_EQ(m_Reporter.GetReportCount(), 2) << "copies do not report";

    for (int i = 0; i < 148; ++i) HalixException(10, "Resource Too Big!", "no function info");
    EXPECT_EQ(m_Reporter.GetReportCount(), 150);
    ASSERT_TRUE(m_Reporter.Flush(std::chrono::seconds(60)));
    auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 100u);
    auto form = testsupport::LoopbackHttpServer::ParseForm(requests[0].body);
    ASSERT_EQ(form.size(), 8u);
    EXPECT_EQ(form[2].second, "00000000");
    EXPECT_EQ(form[3].second, "Resource Failed!(1)");
    EXPECT_EQ(form[4].second, first.GetFullDescription());
    EXPECT_EQ(testsupport::LoopbackHttpServer::ParseForm(requests[99].body)[3].second,
              "Resource Failed!(100)");
}

}  // namespace
