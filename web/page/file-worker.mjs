// Converts one file off the page's thread, so that the page keeps answering while it runs. The
// page ends the worker to stop a conversion: nothing of it is left then.
self.onmessage = async ({data}) => {
    const {base, engineUrl, wasm, file, options} = data;
    globalThis.quelbexInlineBase = base;
    try {
        const engine = await import(engineUrl);
        await engine.init(wasm ? {wasm} : undefined);
        // At most one report per percent: the page only needs to move its bar.
        let lastShare = -1;
        const outcome = await engine.convertFile(file, {
            ...options,
            onProgress(read, total) {
                const share = total > 0 ? Math.floor((read / total) * 100) : 0;
                if (share !== lastShare) {
                    lastShare = share;
                    self.postMessage({type: 'progress', read, total});
                }
            },
        });
        // A copy of its own: the module's bytes may lie in its memory, which must not be handed
        // over.
        const output = outcome.output.slice();
        self.postMessage(
            {
                type: 'done',
                outcome: {
                    output,
                    badLines: outcome.badLines,
                    message: outcome.message,
                    status: outcome.status,
                },
            },
            [output.buffer]);
    } catch (error) {
        self.postMessage({type: 'error', message: error?.message ?? String(error)});
    }
};
