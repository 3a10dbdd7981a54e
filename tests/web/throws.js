// A page's script that fails: served beside the page, so that the page's policy, which forbids
// inline scripts, lets it run. Its error leaves a timer, as an error of the page's own would.
setTimeout(() => {
    window.thrown = true;
    throw new Error('something broke');
});
