// The two functions the module imports for a file conversion. The input comes from
// Module.quelbexInput(pointer, size): a count of bytes already copied, or a promise of one, in
// which case the module sleeps (Asyncify) until it settles. The result goes to
// Module.quelbexOutput(bytes), which must copy what it keeps.
mergeInto(LibraryManager.library, {
    quelbex_read_input__deps: ['$Asyncify'],
    quelbex_read_input: function (into, size) {
        // On the way back in after a sleep the stored count is returned, and nothing read again.
        if (Asyncify.state === Asyncify.State.Normal) {
            var got = Module['quelbexInput'](into, size);
            if (typeof got === 'number') {
                return got;
            }
            Module['quelbexPending'] = got;
        }
        return Asyncify.handleSleep(function (wakeUp) {
            Module['quelbexPending'].then(wakeUp, function () {
                wakeUp(-1);
            });
        });
    },
    quelbex_write_output: function (bytes, size) {
        Module['quelbexOutput'](HEAPU8.subarray(bytes, bytes + size));
    },
});
