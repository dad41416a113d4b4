// Eval answers only in the shell's unsafe mode; a test session is never a user's session.
function init() {}

function enable() {
    global.context.unsafe_mode = true;
}

function disable() {
    global.context.unsafe_mode = false;
}
