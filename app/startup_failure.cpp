/*
 * Rethrows the exception in flight so that the first matching handler turns it into a message and
 * an exit status.
 */
#include "app/startup_failure.h"

#include "app/exit_status.h"
#include "app/privileges.h"
#include "platform/exception.h"
#include "platform/ports/trace_port.h"

#include <exception>

namespace zembrit::app {

StartupFailure CurrentStartupFailure() {
    try {
        // With no exception in flight this calls std::terminate, and no handler below runs.
        throw;
    } catch (const EPortAccess& e) {
        return {e.Message(), kExitPortAccess};
    } catch (const EPrivilegeDrop& e) {
        return {e.Message(), kExitPrivileges};
    } catch (const platform::ETraceFile& e) {
        return {e.Message(), kExitOutputFile};
    } catch (const Exception& e) {
        // Must follow the handlers above: EPrivilegeDrop derives from Exception and would
        // otherwise end as kExitExchangeFailed.
        return {e.Message(), kExitExchangeFailed};
    } catch (const std::exception& e) {
        return {std::string("internal error: ") + e.what(), kExitInternalError};
    } catch (...) {
        return {"internal error: an exception of unknown type", kExitInternalError};
    }
}

} // namespace zembrit::app
