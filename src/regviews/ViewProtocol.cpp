/*
 * Picks a view's protocol object from its group's EditProtocol.
 */
#include "regviews/ViewProtocol.h"

#include "regviews/DeferredProtocol.h"
#include "regviews/WriteThroughProtocol.h"

// Any protocol but Deferred gets write-through.
std::unique_ptr<ViewProtocol> MakeViewProtocol(RegisterViewModel& model) {
    if (model.Group().protocol == EditProtocol::Deferred) return std::make_unique<DeferredProtocol>(model);
    return std::make_unique<WriteThroughProtocol>(model);
}
