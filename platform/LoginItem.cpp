/*
 * Binds the login-item interface to its XDG autostart implementation.
 */
#include "LoginItem.h"

#include "AutostartLoginItem.h"

std::unique_ptr<LoginItem> LoginItem::create()
{
    return std::make_unique<AutostartLoginItem>();
}
