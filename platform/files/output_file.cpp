// The parts of the output file writer that its POSIX and Windows halves
// share.
#include "platform/files/output_file.h"

#include "platform/files/output_reasons.h"

namespace zembrit::platform {

using namespace output_reasons;

OutputFile::~OutputFile() {
    Close();
}

void OutputFile::Fail(const std::string& reason) const {
    Refuse(target_, reason);
}

void OutputFile::FailErrno(int error) const {
    RefuseErrno(target_, error);
}

void OutputFile::RequireUnwritten() const {
    if (fd_ < 0 || committed_) {
        Fail("the file was already written");
    }
}

} // namespace zembrit::platform
